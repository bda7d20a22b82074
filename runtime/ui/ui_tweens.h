#pragma once
// Tweens of UI values: colours, the opacity of a group or a graphic. The group or graphic is
// the target of each.

#include <functional>

#include "runtime/anim/tween.h"
#include "runtime/core/color.h"

namespace rt {
class CanvasGroup;
class Graphic;
class Image;
}  // namespace rt

namespace rt::tw {

Handle To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

Handle Fade(CanvasGroup* group, float endAlpha, float duration);
// The alpha of the graphic's colour; the other channels stay.
Handle Fade(Graphic* graphic, float endAlpha, float duration);
Handle ColorTo(Graphic* graphic, Color end, float duration);
Handle FillAmount(Image* image, float end, float duration);

}  // namespace rt::tw
