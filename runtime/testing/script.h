#pragma once
// Scripts that drive a world from outside, one command a line, as a person (or an acceptance
// check) would:
//
//   # comment                      load-scene Scenes/Menu
//   step [FRAMES]                  advance SECONDS
//   click PATH                     key KEY                (Escape, Return, UpArrow, A, Alpha1...)
//   type PATH TEXT                 (editing the input field there, the text as typed)
//   expect-text PATH TEXT          expect-visible PATH    expect-hidden PATH
//   expect-log TEXT                screenshot FILE        dump [PATH]
//   wait-log TEXT SECONDS          wait-visible PATH SECONDS
//   key-down KEY                   key-up KEY             (a key held over frames)
//   axis NAME VALUE                (Horizontal or Vertical, -1 to 1, until set again)
//   screen WIDTH HEIGHT            (pixels; the safe area becomes the whole screen)
//
// The wait commands step frames until the text was logged or the object shows, and fail once
// that much unscaled time has passed without it.
// Arguments are words or double-quoted strings ("Canvas/Dropdown List", "Main menu"; \" and
// \\ inside quotes). A script is read whole before it runs: an unknown command or a wrong
// number of arguments fails it without running anything. It stops at the first command that
// fails, naming the line ("demo.rts:7: expect-text Canvas/Title: expected \"Play\", got
// \"Menu\""). click, key, key-down, key-up, axis, screen and type step one frame after their
// input, so that the next line sees what it did.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt::test {

class World;

struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> args;
};

struct ParsedScript {
  std::vector<ScriptLine> lines;
  std::string error;  // "name:line: problem" for the first bad line; empty when it parsed
};

// A command the program running the script adds to the driver's own; `run` throws
// std::runtime_error with the reason when the command fails.
struct ScriptCommand {
  int minArgs = 0, maxArgs = 0;
  std::function<void(const std::vector<std::string>& args)> run;
};
using ScriptCommands = std::map<std::string, ScriptCommand, std::less<>>;

ParsedScript ParseScript(const std::string& name, const std::string& text,
                         const ScriptCommands& extra = {});

// What a command needs beyond the driver: how frames are stepped (a window draws them) and
// how the screen is captured.
struct ScriptHost {
  std::function<void(int frames)> step;  // empty: the driver's own Step
  // Writes the current frame as a PNG; false, with the reason, when it cannot.
  std::function<bool(const std::string& file, std::string* error)> screenshot;
  // The program's own commands, by name.
  ScriptCommands commands;
};

struct ScriptResult {
  bool passed = false;
  std::string failure;  // "name:line: command: reason"
};

// Runs a parsed script on the driver; `dumps` receives the output of dump commands.
ScriptResult RunScript(const std::string& name, const ParsedScript& script, World& driver,
                       const ScriptHost& host, std::ostream& dumps);

}  // namespace rt::test
