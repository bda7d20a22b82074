// rtview: opens a template or a scene in a desktop window, as a screen author sees it.
//
//   rtview --assets DIR (--template UI/X | --scene Scenes/S) [--size WxH] [--lang zh]
//          [--keys FILE] [--frames N] [--screenshot out.png] [--sample sample.json]
//   rtview --help
//
// A template is shown under a root canvas that scales a 1080x1920 design to fit the window.
// The client's cipher keys and localization start as at start-up (see client_start.h), with
// --lang as the device's language, so screens show the texts of their keys.
// --sample opens the template as the screen stack would, over the scene and templates the
// file names and with its open arguments (see rtview_sample.h).
// Without --frames the window stays until it is closed; with it, the viewer runs N frames,
// writes the screenshot if asked, and exits. SDL_VIDEODRIVER=offscreen needs no display; as
// nothing can close a window there, it runs kOffscreenFrames frames when --frames is not given.
// Exit status: 0 shown, 1 the content, the keys or the window could not be opened, 2 bad usage.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "runtime/sdl/desktop.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_scaler.h"
#include "tools/client_start.h"
#include "tools/rtview_sample.h"

namespace {

// Half a second at the frame cap: opening tweens have settled.
constexpr int kOffscreenFrames = 30;

constexpr const char* kUsage =
    "usage: rtview --assets DIR (--template UI/X | --scene Scenes/S) [--size WxH] [--lang zh]\n"
    "              [--keys FILE] [--frames N] [--screenshot out.png] [--sample sample.json]\n";

struct Options {
  std::string assets, templatePath, scene, keys, screenshot, sample;
  std::string lang = "zh", device = "zh";  // the language's folder name, the device's language
  int width = 540, height = 960;
  std::optional<int> frames;
  bool help = false;
};

int Usage(const char* problem) {
  std::fprintf(stderr, "rtview: %s\n%s", problem, kUsage);
  return 2;
}

bool ParseSize(const std::string& text, int& w, int& h) {
  char x = 0;
  char rest = 0;
  return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x' && w > 0 &&
         h > 0;
}

std::optional<Options> Parse(int argc, char** argv, const char** problem) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      o.help = true;
      return o;
    }
    if (i + 1 >= argc) {
      *problem = "every option but --help takes a value";
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (flag == "--assets") {
      o.assets = value;
    } else if (flag == "--template") {
      o.templatePath = value;
    } else if (flag == "--scene") {
      o.scene = value;
    } else if (flag == "--lang") {
      const std::optional<tools::ViewerLanguage> language = tools::ParseViewerLanguage(value);
      if (!language) {
        *problem = tools::kLanguageHelp;
        return std::nullopt;
      }
      o.lang = language->name;
      o.device = language->device;
    } else if (flag == "--keys") {
      o.keys = value;
    } else if (flag == "--screenshot") {
      o.screenshot = value;
    } else if (flag == "--sample") {
      o.sample = value;
    } else if (flag == "--size") {
      if (!ParseSize(value, o.width, o.height)) {
        *problem = "--size takes WIDTHxHEIGHT";
        return std::nullopt;
      }
    } else if (flag == "--frames") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (*end || n < 1 || n > 1'000'000) {
        *problem = "--frames takes a number of frames";
        return std::nullopt;
      }
      o.frames = int(n);
    } else {
      *problem = "unknown option";
      return std::nullopt;
    }
  }
  if (o.assets.empty() || o.templatePath.empty() == o.scene.empty()) {
    *problem = "give --assets and one of --template and --scene";
    return std::nullopt;
  }
  return o;
}

// A private data folder, so that viewing never touches a player's preferences.
struct TempFolder {
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rtview-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

int main(int argc, char** argv) {
  const char* problem = "";
  const std::optional<Options> options = Parse(argc, argv, &problem);
  if (!options) return Usage(problem);
  const Options& o = *options;
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  TempFolder data;
  rt::WorldConfig config;
  config.folders = {o.assets, o.assets, data.path};
  config.screenWidth = o.width;
  config.screenHeight = o.height;
  config.systemLanguage = o.device;
  rt::World world(config);
  std::string error;
  if (!tools::InstallKeys(o.keys, o.assets, &error)) {
    std::fprintf(stderr, "rtview: %s\n", error.c_str());
    return 1;
  }
  tools::StartLocalization();

  auto desktop =
      rt::sdl::Desktop::Open({.title = "rtview " + (o.scene.empty() ? o.templatePath : o.scene),
                              .width = o.width,
                              .height = o.height},
                             &error);
  if (!desktop) {
    std::fprintf(stderr, "rtview: %s\n", error.c_str());
    return 1;
  }
  desktop->Attach(world);

  if (!o.scene.empty()) {
    if (!world.resources().Resolve(o.scene, rt::AssetKind::Scene)) {
      std::fprintf(stderr, "rtview: no scene %s in %s\n", o.scene.c_str(), o.assets.c_str());
      return 1;
    }
    world.LoadScene(o.scene);
  } else {
    rtview::Sample sample;
    if (!o.sample.empty() && !rtview::ReadSample(o.sample, o.lang, &sample, &error)) {
      std::fprintf(stderr, "rtview: %s\n", error.c_str());
      return 1;
    }
    if (!sample.scene.empty()) world.LoadScene(sample.scene);
    rt::GameObject* canvas = rt::GameObject::Create("Canvas");
    canvas->AddComponent<rt::Canvas>()->set_sortOrder(5);        // over the scene's screens
    if (!sample.scene.empty()) world.DontDestroyOnLoad(canvas);  // the scene load comes later
    auto* scaler = canvas->AddComponent<rt::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = rt::CanvasScaler::MatchMode::Expand;
    if (!rtview::OpenSample(world, sample, o.templatePath, &canvas->transform(), &error)) {
      std::fprintf(stderr, "rtview: %s\n", error.c_str());
      return 1;
    }
  }

  desktop->Run(o.frames.value_or(desktop->onScreen() ? -1 : kOffscreenFrames));
  if (!o.screenshot.empty() && !desktop->Screenshot(o.screenshot, &error)) {
    std::fprintf(stderr, "rtview: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
