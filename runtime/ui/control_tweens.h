#pragma once
// Tweens of control values. The control is the target of each; every step sets the value as
// code would, so its listeners (a linked scroll view) follow.

#include "runtime/anim/tween.h"

namespace rt {
class Scrollbar;
class Slider;
}  // namespace rt

namespace rt::tw {

Handle Value(Scrollbar* bar, float end, float duration);
Handle Value(Slider* slider, float end, float duration);

}  // namespace rt::tw
