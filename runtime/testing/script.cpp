/*
 * Turns a test script into checked command lines and plays them against a World. ParseScript
 * splits each line into words, checks the command and its argument count, and stops at the first
 * error; RunScript refuses a script with such an error and otherwise hands the lines in order to a
 * Runner. The Runner indexes arguments without checking, so it depends on the parser's counts.
 * Commands fail by throwing, and RunScript turns the first exception into the result's failure
 * text.
 */
#include "runtime/testing/script.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "runtime/testing/test_world.h"

namespace rt::test {
namespace {

struct CommandShape {
  const char* name;
  int minArgs, maxArgs;
};

// Each name here has its branch in Runner::Run, and the minimum is what lets that branch read its
// arguments; change the two together.
constexpr CommandShape kCommands[] = {
    {"load-scene", 1, 1},    {"step", 0, 1},
    {"advance", 1, 1},       {"click", 1, 1},
    {"key", 1, 1},           {"type", 2, 2},
    {"expect-text", 2, 2},   {"expect-visible", 1, 1},
    {"expect-hidden", 1, 1}, {"expect-log", 1, 1},
    {"screenshot", 1, 1},    {"dump", 0, 1},
    {"wait-log", 2, 2},      {"wait-visible", 2, 2},
    {"key-down", 1, 1},      {"key-up", 1, 1},
    {"axis", 2, 2},          {"screen", 2, 2},
};

const CommandShape* ShapeOf(const std::string& command) {
  for (const CommandShape& c : kCommands) {
    if (command == c.name) return &c;
  }
  return nullptr;
}

// Words and double-quoted strings; false on an unterminated quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    // A quote opens a string only at the start of a word: a"b c" gives the two words a"b and c".
    // An empty pair of quotes gives an empty word, which still counts as an argument.
    std::string token;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          token += line[i++];
        } else {
          token += c;
        }
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
    }
    out.push_back(std::move(token));
  }
  return true;
}

// Derives from std::runtime_error so that the one catch in RunScript handles it together with
// exceptions thrown by the world or the host.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::optional<Key> KeyNamed(const std::string& name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (KeyName(Key(i)) == name) return Key(i);
  }
  return std::nullopt;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

class Runner {
 public:
  Runner(World& driver, const ScriptHost& host, std::ostream& dumps)
      : driver_(driver), host_(host), dumps_(dumps) {}

  void Run(const ScriptLine& line) {
    const std::string& c = line.command;
    const std::vector<std::string>& a = line.args;
    if (c == "load-scene") {
      driver_.LoadScene(a[0]);
    } else if (c == "step") {
      Step(a.empty() ? 1 : Count(a[0]));
    } else if (c == "advance") {
      Advance(Seconds(a[0]));
    } else if (c == "click") {
      driver_.Click(a[0]);
      // Input commands run one frame after their input, so the next line meets a world that has
      // had a frame to react. load-scene runs none.
      Step(1);
    } else if (c == "key" || c == "key-down" || c == "key-up") {
      const Key key = KeyOf(a[0]);
      if (c == "key") {
        driver_.Key(key);
      } else if (c == "key-down") {
        driver_.KeyDown(key);
      } else {
        driver_.KeyUp(key);
      }
      Step(1);
    } else if (c == "axis") {
      if (a[0] != "Horizontal" && a[0] != "Vertical") throw Failure("no axis named " + a[0]);
      driver_.Axis(a[0], AxisValue(a[1]));
      Step(1);
    } else if (c == "screen") {
      driver_.SetScreen(Pixels(a[0]), Pixels(a[1]));
      Step(1);
    } else if (c == "type") {
      driver_.Type(a[0], a[1]);
      Step(1);
    } else if (c == "expect-text") {
      const std::string actual = driver_.TextOf(a[0]);
      if (actual != a[1]) throw Failure("expected " + Quoted(a[1]) + ", got " + Quoted(actual));
    } else if (c == "expect-visible") {
      // A missing object is reported apart from a hidden one, which makes a misspelt name easy to
      // spot.
      if (!driver_.Find(a[0])) throw Failure("no object " + a[0]);
      if (!driver_.IsVisible(a[0])) throw Failure(a[0] + " is hidden");
    } else if (c == "expect-hidden") {
      if (driver_.IsVisible(a[0])) throw Failure(a[0] + " is visible");
    } else if (c == "expect-log") {
      if (!driver_.HasLog(a[0])) throw Failure("nothing logged with " + Quoted(a[0]));
    } else if (c == "screenshot") {
      if (!host_.screenshot) throw Failure("screenshots need the desktop backend");
      std::string error;
      if (!host_.screenshot(a[0], &error)) throw Failure(error);
    } else if (c == "dump") {
      dumps_ << driver_.Dump(a.empty() ? "" : a[0]);
    } else if (c == "wait-log") {
      WaitUntil([&] { return driver_.HasLog(a[0]); }, Seconds(a[1]),
                "nothing logged with " + Quoted(a[0]));
    } else if (c == "wait-visible") {
      // Find is asked each time, so the object may also come into being during the wait.
      WaitUntil([&] { return driver_.Find(a[0]) && driver_.IsVisible(a[0]); }, Seconds(a[1]),
                a[0] + " is not visible");
    } else if (auto own = host_.commands.find(c); own != host_.commands.end()) {
      own->second.run(a);
    }
  }

 private:
  // A whole argument read as a number, or a failure naming what it should have been.
  template <class T>
  static T Number(const std::string& text, T (*read)(const std::string&, size_t*, int),
                  bool (*fits)(T), const char* what) {
    // `used` is how many characters were read, which catches trailing text: "12x" reads as 12 but
    // uses 2 of 3 characters and fails.
    size_t used = 0;
    T value{};
    try {
      value = read(text, &used, 10);
    } catch (const std::exception&) {
      // For text that is no number or is out of range, 0 used characters cannot match the length
      // of a non-empty argument, so it fails below like any other bad number.
      used = 0;
    }
    if (used != text.size() || !fits(value))
      throw Failure(std::string("not a number of ") + what + ": " + text);
    return value;
  }
  static Key KeyOf(const std::string& name) {
    const auto key = KeyNamed(name);
    if (!key) throw Failure("no key named " + name);
    return *key;
  }
  static int Pixels(const std::string& text) {
    return Number<int>(
        text, [](const std::string& t, size_t* used, int base) { return std::stoi(t, used, base); },
        [](int n) { return n >= 1; }, "pixels");
  }
  static float AxisValue(const std::string& text) {
    // The range test also turns away NaN, which std::stod accepts.
    return static_cast<float>(Number<double>(
        text, [](const std::string& t, size_t* used, int) { return std::stod(t, used); },
        [](double v) { return v >= -1 && v <= 1; }, "an axis (-1 to 1)"));
  }
  static int Count(const std::string& text) {
    return Number<int>(
        text, [](const std::string& t, size_t* used, int base) { return std::stoi(t, used, base); },
        [](int n) { return n >= 1; }, "frames");
  }
  static double Seconds(const std::string& text) {
    // std::stod reads "inf" too; without the finite test, Advance would then wait for a time that
    // never comes.
    return Number<double>(
        text, [](const std::string& t, size_t* used, int) { return std::stod(t, used); },
        [](double s) { return s > 0 && std::isfinite(s); }, "seconds");
  }
  void Step(int frames) {
    // All frames of a script pass through here, so a host that supplies `step` takes over the
    // stepping for waits and input commands as well.
    if (host_.step) {
      host_.step(frames);
    } else {
      driver_.Step(frames);
    }
  }
  // Whole frames until that much unscaled time has passed.
  void Advance(double seconds) {
    FrameClock& clock = driver_.world().clock();
    // The small allowance absorbs rounding in the summed frame times: if sixty frames of 1/60 s
    // add up to just under 1, "advance 1" still stops at sixty.
    const double until = clock.unscaledTime() + seconds - 1e-9;
    while (clock.unscaledTime() < until) Step(1);
  }

  // Frames until the condition holds; past the limit of unscaled time, a failure.
  template <class Condition>
  void WaitUntil(Condition holds, double seconds, const std::string& failure) {
    FrameClock& clock = driver_.world().clock();
    const double until = clock.unscaledTime() + seconds;
    // The condition is tested before the limit, so one that already holds costs no frame, and one
    // that comes true in the last frame still counts.
    while (!holds()) {
      if (clock.unscaledTime() >= until) {
        // A stream prints 2 seconds as "2", where std::to_string would give "2.000000".
        std::ostringstream limit;
        limit << seconds;
        throw Failure(failure + " within " + limit.str() + " s");
      }
      Step(1);
    }
  }

  World& driver_;
  const ScriptHost& host_;
  std::ostream& dumps_;
};

}  // namespace

ParsedScript ParseScript(const std::string& name, const std::string& text,
                         const ScriptCommands& extra) {
  ParsedScript parsed;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    // std::getline leaves the carriage return of a CRLF line ending, which would otherwise become
    // part of the last word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const size_t first = raw.find_first_not_of(" \t");
    // Skipped lines still count in `number`, so messages match the script's text. Every line that
    // gets past here has at least one word, which makes tokens[0] valid. A # further along is
    // ordinary text.
    if (first == std::string::npos || raw[first] == '#') continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    std::vector<std::string> tokens;
    if (!Tokenize(raw, tokens)) {
      parsed.error = where + "unterminated quote";
      return parsed;
    }
    const CommandShape* shape = ShapeOf(tokens[0]);
    // Declared outside the `if` because `shape` may point at it until the counts are checked; its
    // name points into the key held by `extra`.
    CommandShape own{};
    if (auto found = extra.find(tokens[0]); !shape && found != extra.end()) {
      own = {found->first.c_str(), found->second.minArgs, found->second.maxArgs};
      shape = &own;
    }
    if (!shape) {
      parsed.error = where + "unknown command " + tokens[0];
      return parsed;
    }
    const int args = int(tokens.size()) - 1;
    if (args < shape->minArgs || args > shape->maxArgs) {
      parsed.error =
          where + tokens[0] + ": takes " + std::to_string(shape->minArgs) +
          (shape->maxArgs != shape->minArgs ? " or " + std::to_string(shape->maxArgs) : "") +
          " arguments, got " + std::to_string(args);
      return parsed;
    }
    ScriptLine line{number, tokens[0], {tokens.begin() + 1, tokens.end()}};
    parsed.lines.push_back(std::move(line));
  }
  return parsed;
}

ScriptResult RunScript(const std::string& name, const ParsedScript& script, World& driver,
                       const ScriptHost& host, std::ostream& dumps) {
  ScriptResult result;
  // The whole script has been parsed by now, so a misspelt command in the last line stops the run
  // before the first one acts.
  if (!script.error.empty()) {
    result.failure = script.error;
    return result;
  }
  Runner runner(driver, host, dumps);
  for (const ScriptLine& line : script.lines) {
    try {
      runner.Run(line);
    } catch (const std::exception& e) {
      std::string what = line.command;
      if (!line.args.empty()) what += " " + line.args[0];
      result.failure = name + ":" + std::to_string(line.number) + ": " + what + ": " + e.what();
      return result;
    }
  }
  result.passed = true;
  return result;
}

}  // namespace rt::test
