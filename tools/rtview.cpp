// rtview: opens a template or a scene in a desktop window, as a screen author sees it.
//
//   rtview --assets DIR (--template UI/X | --scene Scenes/S) [--size WxH] [--lang zh]
//          [--frames N] [--screenshot out.png] [--sample sample.json] [--tv]
//
// A template is shown under a root canvas that scales a 1080x1920 design to fit the window.
// The client's localization starts as at start-up, with --lang as the device's language, so
// screens show the texts of their keys.
// --sample opens the template as the screen stack would, over the scene and templates the
// file names and with its open arguments (see rtview_sample.h).
// --tv shows it as the TV build: focus navigation on, the shown template a focus scope.
// Without --frames the window stays until it is closed; with it, the viewer runs N frames,
// writes the screenshot if asked, and exits. SDL_VIDEODRIVER=offscreen needs no display.
// Exit status: 0 shown, 1 the content or the window could not be opened, 2 bad usage.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "framework/focus/focus_manager.h"
#include "framework/focus/focus_root.h"
#include "framework/localization/localization.h"
#include "framework/storage/cipher_settings.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "runtime/sdl/desktop.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_scaler.h"
#include "tools/rtview_sample.h"

namespace {

struct Options {
  std::string assets, templatePath, scene, lang = "zh", screenshot, sample;
  bool tv = false;  // the TV build: remote-control focus navigation on
  int width = 540, height = 960;
  std::optional<int> frames;
};

int Usage(const char* problem) {
  std::fprintf(
      stderr,
      "rtview: %s\nusage: rtview --assets DIR (--template UI/X | --scene Scenes/S) [--size WxH] "
      "[--lang zh] [--frames N] [--screenshot out.png] [--sample sample.json] [--tv]\n",
      problem);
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
    if (flag == "--tv") {
      o.tv = true;
      continue;
    }
    if (i + 1 >= argc) {
      *problem = "every option takes a value";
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
      o.lang = value;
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

// Keys for this run only. The start-up language choice reads and stores the enciphered
// preference "lang"; the viewer's preferences live in its private folder and go with it.
xq::CipherSettings ViewerKeys() {
  std::random_device random;
  auto text = [&](size_t length) {
    std::string key;
    for (size_t i = 0; i < length; ++i) key += static_cast<char>('!' + random() % 94);
    return key;
  };
  return {{text(16), text(16)}, {text(8), text(8)}};
}

}  // namespace

int main(int argc, char** argv) {
  const char* problem = "";
  const std::optional<Options> options = Parse(argc, argv, &problem);
  if (!options) return Usage(problem);
  const Options& o = *options;

  TempFolder data;
  rt::WorldConfig config;
  config.folders = {o.assets, o.assets, data.path};
  config.screenWidth = o.width;
  config.screenHeight = o.height;
  config.systemLanguage = o.lang;
  rt::World world(config);
  xq::CipherSettings::Install(ViewerKeys());
  xq::Localization::StartUp();

  std::string error;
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
  if (o.tv) {
    xq::TvMode::SetSource([] { return true; });
    xq::ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
  }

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
    if (o.tv) canvas->AddComponent<xq::ZPlugin::Focus::FocusRoot>();  // the template's scope
    if (!rtview::OpenSample(world, sample, o.templatePath, &canvas->transform(), &error)) {
      std::fprintf(stderr, "rtview: %s\n", error.c_str());
      return 1;
    }
  }

  desktop->Run(o.frames.value_or(-1));
  if (!o.screenshot.empty() && !desktop->Screenshot(o.screenshot, &error)) {
    std::fprintf(stderr, "rtview: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
