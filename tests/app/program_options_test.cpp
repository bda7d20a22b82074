/*
 * Checks two pieces of program start-up: the parsing of the command line and the choice of the
 * default data folder. Parsing gives either options or an error text, so one test reads back the
 * parsed fields and the next runs a table of refused inputs. The folder is chosen from environment
 * variables that belong to the whole process, so its test saves them, sets them anew for each case
 * and puts them back after the last one.
 */
#include "app/program_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/data_folder.h"

namespace xq {
namespace {

TEST(ProgramOptions, ReadsEveryOption) {
  const ParsedOptions p = ParseProgramOptions(
      {"--data",           "/tmp/d",         "--lang",      "zht",        "--server",
       "ws://127.0.0.1:5", "--http",         "https://h:6", "--tv",       "--host-script",
       "s.json",           "--host-journal", "j.jsonl",     "--headless", "--script",
       "boot.rts",         "--screenshot",   "out.png",     "--seed",     "42"});
  ASSERT_TRUE(p.options) << p.error;
  const ProgramOptions& o = *p.options;
  EXPECT_EQ(o.data, "/tmp/d");
  EXPECT_EQ(o.lang, "zht");
  EXPECT_EQ(o.server, "ws://127.0.0.1:5");
  EXPECT_EQ(o.http, "https://h:6");
  EXPECT_TRUE(o.tv);
  EXPECT_EQ(o.hostScript, "s.json");
  EXPECT_EQ(o.hostJournal, "j.jsonl");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "boot.rts");
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_FALSE(o.help);
  EXPECT_TRUE(ParseProgramOptions({"--help"}).options->help);
  EXPECT_TRUE(ParseProgramOptions({}).options);
}

TEST(ProgramOptions, RefusesWhatItCannotUseAndSaysWhy) {
  // Missing and empty values are refused alike, and --seed is refused without --headless even when
  // its number is good.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"game.rts"}, "unknown option game.rts"},
      {{"--data"}, "--data needs a value"},
      {{"--data", ""}, "--data needs a value"},
      {{"--lang", "fr"}, "--lang takes zh, zht, en or vi, not fr"},
      {{"--server", "http://127.0.0.1:1"}, "--server takes a ws:// or wss:// address, not "},
      {{"--server", "ws://"}, "--server takes a ws:// or wss:// address, not ws://"},
      {{"--http", "ws://127.0.0.1:1"}, "--http takes an http:// or https:// address, not "},
      {{"--headless", "--seed"}, "--seed takes a whole number, not "},
      {{"--headless", "--seed", "-3"}, "--seed takes a whole number, not -3"},
      {{"--headless", "--seed", "7x"}, "--seed takes a whole number, not 7x"},
      {{"--seed", "7"}, "--seed needs --headless"},
  };
  for (const auto& c : cases) {
    const ParsedOptions p = ParseProgramOptions(c.args);
    EXPECT_FALSE(p.options) << c.args[0];
    EXPECT_TRUE(p.error.starts_with(c.error)) << p.error;
  }
}

TEST(DataFolder, FollowsTheBaseDirectoryRules) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied at once, because a later setenv or unsetenv may invalidate what getenv returned; from
  // here on the pointers only tell set from unset.
  const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* folder;  // nullptr: none
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/xiangqi"},
      {"", "/home/p", "/home/p/.local/share/xiangqi"},
      {nullptr, "/home/p", "/home/p/.local/share/xiangqi"},
      {"relative/data", "/home/p", "/home/p/.local/share/xiangqi"},
      {nullptr, nullptr, nullptr},
  };
  // An empty or relative XDG_DATA_HOME counts as unset: "relative/data" with /home/p gives
  // /home/p/.local/share/xiangqi.
  for (const auto& c : cases) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    const auto folder = DefaultDataFolder();
    if (c.folder) {
      ASSERT_TRUE(folder) << c.home;
      EXPECT_EQ(folder->string(), c.folder);
    } else {
      EXPECT_FALSE(folder);
    }
  }
  savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace xq
