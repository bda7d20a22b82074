#pragma once
// Easing functions: the one implementation shared by code tweens and template tweens.

namespace rt {

// Values are stored in templates by number: keep the order.
enum class EaseType {
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear,
  spring,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,
};

inline constexpr int kEaseTypeCount = 33;

namespace ease {

// The eased value between `start` and `end` at progress `v` (0 at start, 1 at end). Progress
// outside 0..1 extrapolates the formula, except that spring clamps it to 0..1 and the linear
// forms (linear, punch, and any value outside the enum) take progress below 0 as 0.
float Evaluate(EaseType type, float start, float end, float v);

// The eased progress from 0 to 1, as tweens use it.
inline float Evaluate(EaseType type, float v) {
  return Evaluate(type, 0.f, 1.f, v);
}

}  // namespace ease
}  // namespace rt
