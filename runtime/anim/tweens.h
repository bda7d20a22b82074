#pragma once
// Making tweens: of any value through a getter and a setter, and of a rect transform's
// placement. Each starts running on the world at once and returns its handle.

#include <functional>

#include "runtime/anim/sequence.h"
#include "runtime/anim/tween.h"
#include "runtime/core/math.h"

namespace rt {
class RectTransform;
}

namespace rt::tw {

Handle To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Handle To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Handle To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);

// The transform is the target of each of these.
Handle LocalMove(RectTransform* t, Vec3 end, float duration);
Handle AnchorPos(RectTransform* t, Vec2 end, float duration);
Handle Scale(RectTransform* t, Vec3 end, float duration);

enum class RotateMode {
  Fast,      // each angle the short way round (at most 180 degrees)
  WholeWay,  // the angles as given: 0 to -1080 turns three times
};
Handle LocalRotate(RectTransform* t, Vec3 endAngles, float duration,
                   RotateMode mode = RotateMode::Fast);

// Shakes the local angles about where they were: `vibrato` swings a second, each up to
// `strength` (per axis) and pointing the other way from the last, each swing's size cut by
// up to `randomness` out of 180 (drawn from the world's random source), shrinking to nothing
// over the duration with `fadeOut`. It ends where it started.
Handle ShakeRotation(RectTransform* t, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);

}  // namespace rt::tw
