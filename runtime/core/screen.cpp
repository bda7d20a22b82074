/*
 * Normalizes the screen values as they are set, and forwards the Screen functions to the running
 * world's ScreenState.
 */
#include "runtime/core/screen.h"

#include "runtime/core/world.h"

namespace rt {

void ScreenState::Set(int width, int height, Rect safeArea, float dpi) {
  // Sizes are clamped before the safe area is chosen, because the whole-screen fallback uses the
  // clamped members: Set(-5, 800) with an empty area stores width 0 and area {0, 0, 0, 800}.
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  safeArea_ = safeArea.empty() ? Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)}
                               : safeArea;
  dpi_ = dpi;
}

namespace Screen {
int width() {
  return World::Get().screen().width();
}
int height() {
  return World::Get().screen().height();
}
Rect safeArea() {
  return World::Get().screen().safeArea();
}
float dpi() {
  return World::Get().screen().dpi();
}
Orientation orientation() {
  return World::Get().screen().orientation();
}
void Set(int width, int height, Rect safeArea, float dpi) {
  World::Get().screen().Set(width, height, safeArea, dpi);
}
}  // namespace Screen

}  // namespace rt
