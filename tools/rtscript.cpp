// rtscript: runs a script of driver commands (see runtime/testing/script.h) on a world, headless
// or in a desktop window, and reports the first command that fails.
//
//   rtscript [--window] [--assets DIR] [--size WxH] [--lang zh] [--keys FILE] SCRIPT
//   rtscript --help
//
// Without --assets the packaged assets are the first folder named "assets" beside the script
// or in a folder above it. The client's cipher keys and localization start as at start-up
// (see client_start.h), with --lang as the device's language, so screens show their texts.
// Headless runs keep the fixed headless text metric (the same layouts on every machine);
// their screenshots lay texts out and draw them with the desktop's fonts.
// Exit status: 0 every command passed, 1 a command failed, the script is malformed (the line
// is named on standard error) or the keys cannot be used, 2 bad usage.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "runtime/core/log.h"
#include "runtime/sdl/capture.h"
#include "runtime/sdl/desktop.h"
#include "runtime/testing/script.h"
#include "runtime/testing/test_world.h"
#include "tools/client_start.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: rtscript [--window] [--assets DIR] [--size WxH] [--lang zh] [--keys FILE] SCRIPT\n";

struct Options {
  bool window = false, help = false;
  std::string assets, device = "zh", keys, script;
  int width = 1080, height = 1920;
};

int Usage(const char* problem) {
  std::fprintf(stderr, "rtscript: %s\n%s", problem, kUsage);
  return 2;
}

std::optional<Options> Parse(int argc, char** argv, const char** problem) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return o;
    } else if (arg == "--window") {
      o.window = true;
    } else if (arg == "--assets" || arg == "--size" || arg == "--lang" || arg == "--keys") {
      if (i + 1 >= argc) {
        *problem = "option without a value";
        return std::nullopt;
      }
      const std::string value = argv[++i];
      if (arg == "--assets") o.assets = value;
      if (arg == "--keys") o.keys = value;
      if (arg == "--lang") {
        const std::optional<tools::ViewerLanguage> language = tools::ParseViewerLanguage(value);
        if (!language) {
          *problem = tools::kLanguageHelp;
          return std::nullopt;
        }
        o.device = language->device;
      }
      if (arg == "--size") {
        char x = 0, rest = 0;
        if (std::sscanf(value.c_str(), "%d%c%d%c", &o.width, &x, &o.height, &rest) != 3 ||
            x != 'x' || o.width <= 0 || o.height <= 0) {
          *problem = "--size takes WIDTHxHEIGHT";
          return std::nullopt;
        }
      }
    } else if (!arg.empty() && arg[0] == '-') {
      *problem = "unknown option";
      return std::nullopt;
    } else if (o.script.empty()) {
      o.script = arg;
    } else {
      *problem = "one script at a time";
      return std::nullopt;
    }
  }
  if (o.script.empty()) {
    *problem = "no script given";
    return std::nullopt;
  }
  return o;
}

std::string AssetsNear(const fs::path& script) {
  std::error_code ec;
  for (fs::path dir = fs::absolute(script, ec).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
    if (dir == dir.parent_path()) break;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const char* problem = "";
  std::optional<Options> options = Parse(argc, argv, &problem);
  if (!options) return Usage(problem);
  Options& o = *options;
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  std::ifstream in(o.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "rtscript: cannot read %s\n", o.script.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string name = fs::path(o.script).filename().string();
  const rt::test::ParsedScript script = rt::test::ParseScript(name, text.str());
  if (o.assets.empty()) o.assets = AssetsNear(o.script);

  rt::test::World driver({.assets = o.assets,
                          .streaming = o.assets,
                          .screen = {o.width, o.height},
                          .systemLanguage = o.device});
  std::string keysError;
  if (!tools::InstallKeys(o.keys, o.assets, &keysError)) {
    std::fprintf(stderr, "rtscript: %s\n", keysError.c_str());
    return 1;
  }
  tools::StartLocalization();
  rt::test::ScriptHost host;
  std::unique_ptr<rt::sdl::Desktop> desktop;
  if (o.window) {
    std::string why;
    desktop = rt::sdl::Desktop::Open(
        {.title = "rtscript " + name, .width = o.width, .height = o.height}, &why);
    if (!desktop) {
      std::fprintf(stderr, "rtscript: %s\n", why.c_str());
      return 1;
    }
    desktop->Attach(driver.world());
    host.step = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        if (driver.QuitRequested()) throw std::runtime_error("the window was closed");
        desktop->Frame(1.0 / 60);
      }
    };
    host.screenshot = [&](const std::string& file, std::string* error) {
      return desktop->Screenshot(file, error);
    };
  } else {
    host.screenshot = [&](const std::string& file, std::string* error) {
      return rt::sdl::CaptureToPng(driver.world(), file, error);
    };
  }

  const rt::test::ScriptResult result = rt::test::RunScript(name, script, driver, host, std::cout);
  std::cout.flush();
  if (result.passed) return 0;
  std::fprintf(stderr, "%s\n", result.failure.c_str());
  for (const rt::LogLine& line : driver.Logs()) {
    if (line.level >= rt::LogLevel::Warning && line.level != rt::LogLevel::Any) {
      std::fprintf(stderr, "  [%s] %s\n", std::string(rt::LogLevelName(line.level)).c_str(),
                   line.text.c_str());
    }
  }
  return 1;
}
