#pragma once
// The headless test driver: a running world with fixed frame steps, a private data folder,
// a capture of the log, and lookups that name objects by path.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/log.h"
#include "runtime/core/math.h"
#include "runtime/core/world.h"
#include "runtime/input/key.h"
#include "runtime/ui/draw_command.h"

namespace rt {
class GameObject;
}

namespace rt::test {

// A driver call that cannot be carried out as asked ("not clickable: covered by Panel/Cover").
struct DriverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScreenSize {
  int width = 1080, height = 1920;
};

struct WorldOptions {
  std::string assets{};
  std::string streaming{};
  std::string data{};  // the persistent folder; a fresh temporary folder when empty
  ScreenSize screen{};
  Rect safeArea{};  // the whole screen when empty
  int64_t unixTime = 1'700'000'000;
  int utcOffsetHours = 8;
  uint64_t seed = 1;
  std::string systemLanguage = "zh";
  double frameTime = 1.0 / 60;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  // Tears the world down (its objects' hooks still log into the capture), then removes the
  // temporary data folder when it made one.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  rt::World& world() { return *world_; }
  const std::string& dataPath() const { return dataPath_; }

  // Requests the scene and steps one frame, after which it is loaded; throws
  // std::runtime_error for an unknown scene.
  void LoadScene(std::string_view path);
  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void Advance(double seconds);
  void SetTimeScale(float scale);
  void SetUnixTime(int64_t unixSeconds);
  void SetScreen(int width, int height, Rect safeArea = {});
  // Replaces the live realtimeSinceStartup clock; nullptr restores it.
  void SetRealtime(std::function<double()> source);
  void Pause();
  void Resume();

  // "Root/Child/Name" from the scene roots, inactive objects included.
  GameObject* Find(std::string_view path) const;
  // Found and active in the hierarchy.
  bool IsVisible(std::string_view path) const;
  // A stable text tree: one line per object with its name, "(inactive)" when switched off,
  // and its components in brackets (disabled ones marked, each with its Describe text).
  // An empty path dumps every scene; an unknown path dumps "<no object PATH>".
  std::string Dump(std::string_view path = "") const;

  // Input. Queued events take effect in the input phase of the next Step.
  // Presses and releases the pointer at the centre of the object, which must be hit there
  // (it or something below it is the front-most graphic) with something there handling the
  // press; otherwise it throws DriverError "not clickable: <reason>".
  void Click(std::string_view path);
  // Sends press, release and click to the object at once, without hit testing.
  void ClickRaw(GameObject* go);
  void ClickAt(Vec2 screenPixels);
  // A key pressed and released in the same frame.
  void Key(rt::Key key);
  void KeyDown(rt::Key key);
  void KeyUp(rt::Key key);
  // The analog part of an axis ("Horizontal", "Vertical"), until set again.
  void Axis(std::string_view axis, float value);
  // Steps frames itself: the press at the object's centre (checked as by Click, except that a
  // drag handler also counts), then `frames` moves of delta / frames, one frame each, then
  // the release, each in a frame of its own.
  void Drag(std::string_view path, Vec2 deltaPixels, int frames = 1);
  // Starts editing the input field at `path` at once and queues the UTF-8 text as typed in
  // the next Step; throws DriverError "not editable: <reason>" when there is no usable field.
  void Type(std::string_view inputPath, std::string_view utf8);
  // Queues Return for the input field at `path`, which must be being edited.
  void Submit(std::string_view inputPath);

  // The display list as it stands (see DumpDisplayList for its text form).
  std::vector<DrawCommand> Render();
  // The text of the object's Text; throws DriverError when it has none.
  std::string TextOf(std::string_view path) const;
  // Every call the sources made on the recording audio device.
  const std::vector<AudioEvent>& Audio() const;

  std::vector<LogLine> Logs() const { return capture_->Lines(); }
  bool HasLog(std::string_view substring, LogLevel level = LogLevel::Any) const {
    return capture_->Has(substring, level);
  }
  const std::vector<std::string>& OpenedUrls() const { return world_->app().openedUrls(); }
  bool QuitRequested() const { return world_->app().quitRequested(); }

 private:
  WorldOptions options_;
  std::string dataPath_;
  bool ownsDataPath_ = false;
  std::shared_ptr<CaptureSink> capture_;
  std::shared_ptr<LogSink> previousSink_;
  std::unique_ptr<rt::World> world_;
};

}  // namespace rt::test
