#pragma once
// The desktop backend: a window that shows a world, with its input, text and sound.
//
//   auto desktop = rt::sdl::Desktop::Open({}, &error);   // nullptr without a display
//   desktop->Attach(world);
//   desktop->Run();                                      // until the window closes
//
// Attached, the world's screen is the window's size in pixels, its text is measured with the
// real fonts, its sounds play through the mixer (or, with no audio device, are recorded as
// headless, after one warning), the pointer hovers, and every frame of it (however it is
// stepped) ends by drawing its display list to the window and showing it. Detaching puts the
// headless measurer and recording audio device back; a world destroyed while attached
// detaches itself.
//
// Frames are paced by the display where the renderer waits for it, otherwise capped at
// `fpsCap`. Each frame passes the measured time since the last one.

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/sdl/font_options.h"

struct SDL_Window;

namespace rt {
class World;
}

namespace rt::sdl {

struct DesktopOptions {
  std::string title = "xiangqi";
  int width = 540, height = 960;  // a phone held upright; landscape once resized wider
  bool vsync = true;
  int fpsCap = 60;
  FontOptions fonts{};
};

class Desktop {
 public:
  // nullptr, with the reason in *error, when no window can be opened.
  static std::unique_ptr<Desktop> Open(const DesktopOptions& options, std::string* error);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  void Attach(World& world);
  void Detach();

  // One frame: the window's events, then world.Step(dt) (which draws and shows the frame).
  // Without a world, events are drained and nothing else happens.
  void Frame(double dt);
  // Frames until the application asks to quit (closing the window does) or `maxFrames`
  // frames ran (negative: no limit); returns the number run.
  int Run(int maxFrames = -1);
  // Draws the world's current state again and writes it as a PNG; false with the reason.
  bool Screenshot(const std::filesystem::path& file, std::string* error);

  SDL_Window* window() const;
  // False under a video driver that shows nothing (the offscreen one), where no one can close
  // the window.
  bool onScreen() const;

 private:
  struct Parts;
  struct WorldLink;
  explicit Desktop(std::unique_ptr<Parts> parts);
  void DrawAndShow();

  std::unique_ptr<Parts> parts_;
};

}  // namespace rt::sdl
