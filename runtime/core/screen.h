#pragma once
// The screen: its size in pixels, the safe area (pixels, origin at the lower left) and the
// pixel density. A backend or test driver sets it; the layout phase picks changes up.

#include "runtime/core/math.h"

namespace rt {

enum class Orientation { Portrait, Landscape };

class ScreenState {
 public:
  ScreenState(int width, int height, Rect safeArea = {}, float dpi = 160) {
    Set(width, height, safeArea, dpi);
  }

  // An empty safe area means the whole screen.
  void Set(int width, int height, Rect safeArea = {}, float dpi = 160);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect safeArea() const { return safeArea_; }
  float dpi() const { return dpi_; }
  // Landscape when wider than high; a square screen counts as portrait.
  Orientation orientation() const {
    return width_ > height_ ? Orientation::Landscape : Orientation::Portrait;
  }

 private:
  int width_ = 0, height_ = 0;
  Rect safeArea_{};
  float dpi_ = 160;
};

// The running world's screen (throws std::logic_error when no world runs).
namespace Screen {
int width();
int height();
Rect safeArea();
float dpi();
Orientation orientation();
void Set(int width, int height, Rect safeArea = {}, float dpi = 160);
}  // namespace Screen

}  // namespace rt
