/*
 * Ties a window, its fonts, its renderer and its event pump to at most one world at a time.
 * Attaching replaces the world's measurer and audio device and registers a Render-phase system, so
 * drawing happens inside the world's own step and not in the frame loop. The loop drains events,
 * steps the world and then waits if the display does not pace it. Desktop and world may be
 * destroyed in either order, because each side clears the other's pointer.
 */
#include "runtime/sdl/desktop.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "runtime/audio/audio_device.h"
#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/sdl/event_pump.h"
#include "runtime/sdl/font_library.h"
#include "runtime/sdl/frame_renderer.h"
#include "runtime/sdl/mixer_audio_device.h"
#include "runtime/sdl/ttf_text_measurer.h"
#include "runtime/sdl/window.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/text_system.h"

namespace rt::sdl {

// Member order matters: the renderer is built from the window and the fonts, and the pump keeps a
// reference to the window, so both come after what they use and are destroyed before it.
struct Desktop::Parts {
  Parts(const DesktopOptions& o, std::unique_ptr<Window> w)
      : options(o),
        window(std::move(w)),
        fonts(o.fonts),
        renderer(window->renderer(), fonts),
        pump(window->window(), *window) {}

  DesktopOptions options;
  std::unique_ptr<Window> window;
  FontLibrary fonts;
  FrameRenderer renderer;
  EventPump pump;
  World* world = nullptr;
  // Meaningful only while `world` is set; Detach needs it to remove the drawing system.
  World::SystemId drawing = 0;
};

// Lives in the attached world and tells the desktop when that world goes away first.
struct Desktop::WorldLink {
  explicit WorldLink(World&) {}
  ~WorldLink() {
    // Null after Detach, so a world that outlives the desktop does not write into freed parts.
    if (parts) parts->world = nullptr;
  }
  Parts* parts = nullptr;
};

std::unique_ptr<Desktop> Desktop::Open(const DesktopOptions& options, std::string* error) {
  auto window = Window::Open({.title = options.title,
                              .width = options.width,
                              .height = options.height,
                              .vsync = options.vsync},
                             error);
  if (!window) return nullptr;
  return std::unique_ptr<Desktop>(new Desktop(std::make_unique<Parts>(options, std::move(window))));
}

Desktop::Desktop(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Desktop::~Desktop() {
  // Must happen while parts_ still exists: an attached world holds a measurer that uses these
  // fonts and a system that captures `this`.
  Detach();
}

void Desktop::Attach(World& world) {
  // Releases the previous world first, so attaching a second world, or the same one again, never
  // leaves two drawing systems registered.
  Detach();
  parts_->world = &world;
  const SDL_Point size = parts_->window->size();
  // Set here because the pump only updates the size on a size-change event, which may not come for
  // a window that is already open. The world's dpi is kept.
  world.screen().Set(size.x, size.y, {}, world.screen().dpi());
  world.Extension<TextSystem>().SetMeasurer(std::make_unique<TtfTextMeasurer>(parts_->fonts));
  std::string error;
  if (auto mixer = MixerAudioDevice::Open(&error)) {
    world.Extension<AudioSystem>().SetDevice(std::move(mixer));
  } else {
    Log::Warning("audio: " + error + "; sounds are recorded, not played");
  }
  world.Extension<EventSystem>().hover = true;  // a mouse moves without pressing
  world.Extension<WorldLink>().parts = parts_.get();
  parts_->drawing = world.AddSystem(Phase::Render, "desktop drawing", [this] { DrawAndShow(); });
}

void Desktop::Detach() {
  World* world = parts_->world;
  if (!world) return;
  // The system's callback captures this desktop, so it goes before the link to the world is cut.
  world->RemoveSystem(parts_->drawing);
  // What stays of the world must not reach into this desktop's fonts or mixer.
  world->Extension<TextSystem>().SetMeasurer(std::make_unique<HeadlessTextMeasurer>());
  world->Extension<AudioSystem>().SetDevice(std::make_unique<RecordingAudioDevice>(world->clock()));
  world->Extension<EventSystem>().hover = false;
  world->Extension<WorldLink>().parts = nullptr;
  parts_->world = nullptr;
}

void Desktop::DrawAndShow() {
  parts_->renderer.Draw(parts_->world->Extension<CanvasSystem>().BuildDisplayList());
  parts_->window->Present();
}

void Desktop::Frame(double dt) {
  // Events come first, so input queued here is available to the step that follows.
  parts_->pump.Drain(parts_->world);
  if (parts_->world) parts_->world->Step(dt);
}

int Desktop::Run(int maxFrames) {
  using Clock = std::chrono::steady_clock;
  // A cap of zero or less counts as 1, which avoids a division by zero and gives one frame per
  // second; a cap of 60 gives about 16.7 ms.
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(parts_->options.fpsCap, 1)));
  auto last = Clock::now();
  auto deadline = last + period;
  double dt = std::chrono::duration<double>(period).count();  // the first frame gets a nominal one
  int frames = 0;
  while (maxFrames < 0 || frames < maxFrames) {
    // Tested before each frame: a quit already requested returns 0, while one raised during a
    // frame lets that frame finish and be counted.
    if (parts_->world && parts_->world->app().quitRequested()) break;
    Frame(dt);
    ++frames;
    if (!parts_->window->pacedByDisplay()) {
      std::this_thread::sleep_until(deadline);
      // A late frame moves the schedule instead of causing a burst to catch up. With a 16 ms
      // period and a first frame that ends at 40 ms, the next deadline is max(32, 40) = 40, not
      // 32.
      deadline = std::max(deadline + period, Clock::now());
    }
    const auto now = Clock::now();
    // Taken after any sleep, so dt covers the whole frame including the wait.
    dt = std::chrono::duration<double>(now - last).count();
    last = now;
  }
  return frames;
}

SDL_Window* Desktop::window() const {
  return parts_->window->window();
}

bool Desktop::onScreen() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "offscreen") != 0;
}

bool Desktop::Screenshot(const std::filesystem::path& file, std::string* error) {
  if (!parts_->world) {
    *error = "no world is shown";
    return false;
  }
  // Drawn again without presenting, because a renderer's back buffer is not dependable once it has
  // been presented.
  parts_->renderer.Draw(parts_->world->Extension<CanvasSystem>().BuildDisplayList());
  const auto pixels = parts_->window->ReadPixels(error);
  // WritePng is skipped when reading fails, so *error keeps the reason for the read failure.
  return pixels && WritePng(file, *pixels, error);
}

}  // namespace rt::sdl
