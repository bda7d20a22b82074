// xiangqi: the client program. Opens a window (or runs headless on SDL's offscreen driver),
// loads the menu scene, whose root module boots the client, and runs until the window closes
// or the client quits. With --script it runs driver commands instead and exits with their
// outcome. See ProgramUsage() for the options.
//
// Exit status: 0 ended normally (or the script passed), 1 the script failed or the program
// could not start, 2 bad usage.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "app/data_folder.h"
#include "app/embedded_server.h"
#include "app/log_tee.h"
#include "app/program_options.h"
#include "app/script_commands.h"
#include "core/client/client_config.h"
#include "engine/random_source.h"
#include "framework/json/jtoken.h"
#include "framework/localization/language.h"
#include "framework/localization/localization.h"
#include "framework/storage/cipher_settings_file.h"
#include "host/desktop_host.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/sdl/desktop.h"
#include "runtime/testing/script.h"
#include "runtime/testing/test_world.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMenuScene = "Scenes/Menu";

int Fail(const std::string& why) {
  std::fprintf(stderr, "xiangqi: %s\n", why.c_str());
  return 1;
}

// The device's language as the desktop gives it (a locale such as "zh_TW.UTF-8").
std::string DeviceLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "en";
}

int LocalUtcOffsetSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff);
}

double NowUnixSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// What the client runs with beside its world: the desktop host and, when the client would
// talk to the packaged loopback address where nobody listens, the program's own server.
struct Surroundings {
  std::optional<xq::EmbeddedServer> server;
  std::unique_ptr<xq::DesktopHost> host;
};

// The packaged address with the scheme, host and port of `base`.
std::string Rebased(const std::string& url, const std::string& base) {
  const auto parts = xq::SplitUrl(url);
  return base + (parts ? parts->rest : std::string());
}

// Everything that changes where the client connects, and the TV switch, goes into the
// packaged configuration's override, so that restarts keep it.
void Surround(Surroundings& around, const xq::ProgramOptions& options, const fs::path& data) {
  const auto packaged = xq::ClientConfig::Load();
  auto override = xq::JObject::New();
  if (options.tv) override->Add("TVMode", true);
  std::string http = options.http;
  std::string server = options.server;
  if (server.empty()) {
    around.server = xq::StartEmbeddedServer(
        packaged->ServerURL, http.empty() ? packaged->GameCenterURL : http, data / "server");
    if (around.server) {
      server = around.server->wsUrl;
      if (http.empty()) http = around.server->httpUrl;
    }
  }
  if (!server.empty()) override->Add("ServerURL", server);
  if (!http.empty()) {
    override->Add("GameCenterURL", http);
    override->Add("KavoAdURL", http);
    override->Add("AccountPassURL", http);
    override->Add("AccountPassMobileURL", http);
    override->Add("AntiAddictionURL", http);
    override->Add("FeedbackPageURL", Rebased(packaged->FeedbackPageURL, http));
  }
  xq::ClientConfig::SetPackagedOverride(override);

  xq::DesktopHostOptions host;
  host.dataFolder = data;
  if (!options.hostScript.empty()) host.scriptFile = options.hostScript;
  if (!options.hostJournal.empty()) host.journalFile = options.hostJournal;
  around.host = std::make_unique<xq::DesktopHost>(host);
}

// What every run does once its world exists: the client's module list, the host and server
// around it, the language asked for, then the menu scene, whose root module boots the client.
void Boot(rt::World& world, Surroundings& around, const xq::ProgramOptions& options,
          const fs::path& data) {
  xq::InstallClientAssembly();
  Surround(around, options, data);
  if (const auto lang = xq::ParseLanguage(options.lang, xq::LetterCase::kIgnored)) {
    xq::Localization::SetLanguage(*lang);
  }
  world.LoadScene(kMenuScene);
}

// Frames at the pace of the clock on the wall, each passing the time since the last one.
class WallFrames {
 public:
  explicit WallFrames(rt::sdl::Desktop& desktop) : desktop_(desktop) {}
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      const auto now = std::chrono::steady_clock::now();
      const double dt = std::chrono::duration<double>(now - last_).count();
      last_ = now;
      desktop_.Frame(dt > 0 ? dt : 1.0 / 60);
    }
  }

 private:
  rt::sdl::Desktop& desktop_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// A television lies on its side: the TV build opens in landscape.
rt::test::ScreenSize ScreenOf(const xq::ProgramOptions& options) {
  return options.tv ? rt::test::ScreenSize{960, 540} : rt::test::ScreenSize{540, 960};
}

std::unique_ptr<rt::sdl::Desktop> OpenDesktop(const xq::ProgramOptions& options,
                                              std::string* error) {
  const rt::test::ScreenSize screen = ScreenOf(options);
  return rt::sdl::Desktop::Open(
      {.title = "象棋 xiangqi", .width = screen.width, .height = screen.height}, error);
}

int Screenshot(rt::sdl::Desktop& desktop, const std::string& file) {
  std::string error;
  if (!file.empty() && !desktop.Screenshot(file, &error)) return Fail(error);
  return 0;
}

int RunWindow(const xq::ProgramOptions& options, const fs::path& assets, const fs::path& data) {
  rt::WorldConfig config;
  config.folders = {assets.string(), assets.string(), data.string()};
  config.unixTime = NowUnixSeconds();
  config.utcOffsetSeconds = LocalUtcOffsetSeconds();
  config.seed = std::random_device{}();
  config.systemLanguage = DeviceLanguage();
  Surroundings around;  // outlives the world: the client leaves before its server stops
  rt::World world(config);
  std::string error;
  auto desktop = OpenDesktop(options, &error);
  if (!desktop) return Fail(error);
  desktop->Attach(world);
  Boot(world, around, options, data);
  desktop->Run();
  return Screenshot(*desktop, options.screenshot);
}

int RunScript(const xq::ProgramOptions& options, const fs::path& assets, const fs::path& data) {
  std::ifstream in(options.script, std::ios::binary);
  if (!in) return Fail("cannot read the script " + options.script);
  std::stringstream text;
  text << in.rdbuf();
  const std::string name = fs::path(options.script).filename().string();
  const rt::test::ScriptCommands commands = xq::ClientScriptCommands();
  const rt::test::ParsedScript script = rt::test::ParseScript(name, text.str(), commands);
  if (!script.error.empty()) return Fail(script.error);

  Surroundings around;  // outlives the world: the client leaves before its server stops
  rt::test::World driver({.assets = assets.string(),
                          .streaming = assets.string(),
                          .data = data.string(),
                          .screen = ScreenOf(options),
                          .unixTime = static_cast<int64_t>(NowUnixSeconds()),
                          .utcOffsetHours = LocalUtcOffsetSeconds() / 3600,
                          .seed = options.seed.value_or(std::random_device{}()),
                          .systemLanguage = DeviceLanguage()});
  if (options.seed) engine::SharedRandomSource().Seed(*options.seed);
  // The driver captures the log for the wait commands; the program's log still shows.
  rt::Log::SetSink(
      std::make_shared<xq::LogTee>(rt::Log::SetSink(nullptr), std::make_shared<rt::StderrSink>()));
  std::string error;
  auto desktop = OpenDesktop(options, &error);
  if (!desktop) return Fail(error);
  desktop->Attach(driver.world());
  WallFrames frames(*desktop);
  Boot(driver.world(), around, options, data);
  rt::test::ScriptHost host;
  host.commands = commands;
  host.step = [&](int n) { frames.Step(n); };
  host.screenshot = [&](const std::string& file, std::string* why) {
    return desktop->Screenshot(file, why);
  };
  const rt::test::ScriptResult result = rt::test::RunScript(name, script, driver, host, std::cout);
  if (!result.passed) return Fail(result.failure);
  return Screenshot(*desktop, options.screenshot);
}

}  // namespace

int main(int argc, char** argv) {
  const xq::ParsedOptions parsed = xq::ParseProgramOptions({argv + 1, argv + argc});
  if (!parsed.options) {
    std::fprintf(stderr, "xiangqi: %s\n%s", parsed.error.c_str(), xq::ProgramUsage());
    return 2;
  }
  const xq::ProgramOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(xq::ProgramUsage(), stdout);
    return 0;
  }

  fs::path data = options.data;
  if (data.empty()) {
    const auto folder = xq::DefaultDataFolder();
    if (!folder) return Fail("no data folder: set XDG_DATA_HOME or HOME, or give --data");
    data = *folder;
  }
  std::string error;
  if (!xq::MakeDataFolder(data, &error))
    return Fail("cannot make the data folder " + data.string() + ": " + error);

  const fs::path assets = XQ_PACKAGED_ASSETS;
  auto keys = xq::CipherSettingsFile::Read(xq::CipherSettingsFile::Locate(assets), error);
  if (!keys) return Fail("cannot read the cipher keys: " + error);
  xq::CipherSettings::Install(keys);

  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  try {
    return options.script.empty() ? RunWindow(options, assets, data)
                                  : RunScript(options, assets, data);
  } catch (const std::exception& failure) {
    // A host script that cannot be used, or a server whose store is in use by another run.
    return Fail(failure.what());
  }
}
