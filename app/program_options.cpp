/*
 * Turns the command line into a set of options or one reason for refusal. The loop reads the
 * arguments from left to right and stops at the first bad one; the checks on values and on
 * combinations come after it, so the order of the options does not matter. Nothing is opened or
 * tested on disk here.
 */
#include "app/program_options.h"

#include <charconv>
#include <string_view>

namespace xq {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// An address of one of the schemes, with something after the scheme.
bool HasScheme(const std::string& address, std::string_view plain, std::string_view secure) {
  return StartsWith(address, plain) || StartsWith(address, secure);
}

}  // namespace

const char* ProgramUsage() {
  return "usage: xiangqi [options]\n"
         "  --data DIR            data folder (default XDG_DATA_HOME/xiangqi)\n"
         "  --lang zh|zht|en|vi   language of the texts\n"
         "  --server ws(s)://...  game-server address\n"
         "  --http http(s)://...  base address of the HTTP services\n"
         "  --tv                  the TV build's settings (remote-control focus)\n"
         "  --host-script FILE    answers of the desktop host\n"
         "  --host-journal FILE   where the desktop host writes what it was asked\n"
         "  --headless            no window (SDL's offscreen driver)\n"
         "  --script FILE         run driver commands, then exit (0 passed, 1 failed)\n"
         "  --screenshot FILE     write a PNG of the last frame at exit\n"
         "  --seed N              with --headless: the seed of every chance (engine included)\n"
         "  --help                this text\n";
}

ParsedOptions ParseProgramOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  // A refusal carries no options at all, so a half-read line never reaches the caller.
  auto refuse = [](std::string why) { return ParsedOptions{std::nullopt, std::move(why)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--tv") {
      o.tv = true;
      continue;
    }
    if (flag == "--headless") {
      o.headless = true;
      continue;
    }
    if (flag == "--help") {
      o.help = true;
      continue;
    }
    if (flag == "--seed") {
      // A missing number becomes an empty text, which the check below refuses. Otherwise the index
      // moves on, so that the number is not read as an option.
      const std::string text = i + 1 < args.size() ? args[++i] : "";
      uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      // The whole text must be one unsigned 64-bit number: "42" passes, while "-1", "4x" and a
      // number too large are refused.
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return refuse("--seed takes a whole number, not " + text);
      o.seed = seed;
      continue;
    }
    // Every remaining option stores a text, so the flag only selects the field to fill. If an
    // option is repeated, the last value wins.
    std::string* value = flag == "--data"           ? &o.data
                         : flag == "--lang"         ? &o.lang
                         : flag == "--server"       ? &o.server
                         : flag == "--http"         ? &o.http
                         : flag == "--host-script"  ? &o.hostScript
                         : flag == "--host-journal" ? &o.hostJournal
                         : flag == "--script"       ? &o.script
                         : flag == "--screenshot"   ? &o.screenshot
                                                    : nullptr;
    // Comes before the check for a value, so an unknown flag at the end of the line is named as
    // unknown.
    if (!value) return refuse("unknown option " + flag);
    // The next argument is taken as it is, even if it begins with dashes: "--data --tv" makes
    // "--tv" the folder.
    if (i + 1 >= args.size() || args[i + 1].empty()) return refuse(flag + " needs a value");
    *value = args[++i];
  }
  // Checked after the loop, so "--seed 7 --headless" is as good as the reverse.
  if (o.seed && !o.headless) return refuse("--seed needs --headless");
  if (!o.lang.empty() && o.lang != "zh" && o.lang != "zht" && o.lang != "en" && o.lang != "vi")
    return refuse("--lang takes zh, zht, en or vi, not " + o.lang);
  if (!o.server.empty() && !HasScheme(o.server, "ws://", "wss://"))
    return refuse("--server takes a ws:// or wss:// address, not " + o.server);
  if (!o.http.empty() && !HasScheme(o.http, "http://", "https://"))
    return refuse("--http takes an http:// or https:// address, not " + o.http);
  return {std::move(o), {}};
}

}  // namespace xq
