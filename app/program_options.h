#pragma once
// The command line of the client program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xq {

struct ProgramOptions {
  std::string data;        // the data folder; empty: the default one
  std::string lang;        // zh, zht, en or vi; empty: the stored or the device's language
  std::string server;      // ws:// or wss:// game-server address; empty: the packaged one
  std::string http;        // http:// or https:// base of every HTTP service; empty: packaged
  bool tv = false;         // the TV build's settings
  std::string hostScript;  // answers of the desktop host, and where it journals
  std::string hostJournal;
  bool headless = false;
  std::string script;      // driver commands to run, then exit
  std::string screenshot;  // a PNG written at the end
  // Headless only: the one seed of the runtime's and the engine's chance, so a scripted game
  // repeats move for move.
  std::optional<uint64_t> seed;
  bool help = false;
};

struct ParsedOptions {
  std::optional<ProgramOptions> options;
  std::string error;  // why the line was refused, when options is empty
};

// The arguments after the program's name.
ParsedOptions ParseProgramOptions(const std::vector<std::string>& args);

// The usage text, one option a line.
const char* ProgramUsage();

}  // namespace xq
