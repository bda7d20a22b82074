/*
 * Builds the ready-made tweens: each factory wraps a getter and setter, or a rotation or shake, in
 * a tween, hands it to the running world's manager and returns the handle. The transform factories
 * capture a raw pointer and then name the transform as the target, so its destruction ends the
 * tween before the pointer is used again. Start values are read in Begin, when the tween starts,
 * not when it is made.
 */
#include "runtime/anim/tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/anim/tween_manager.h"
#include "runtime/anim/value_tween.h"
#include "runtime/core/random.h"
#include "runtime/core/rect_transform.h"

namespace rt::tw {
namespace {

template <class V>
Handle MakeValue(std::function<V()> get, std::function<void(V)> set, V end, float duration) {
  return Tweens().Make<ValueTween<V>>(std::move(get), std::move(set), end, duration);
}

// The end angle nearest to the start, per axis.
float Nearest(float start, float end) {
  // fmod keeps the sign of the difference, so d lies between -360 and 360 and the next two lines
  // fold it into (-180, 180]. From 350 to 10, d is -340, then 20, and the result is 370: the angle
  // runs on past 360 instead of turning back. An exact half turn goes upwards.
  float d = std::fmod(end - start, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return start + d;
}

class RotateTween final : public ValueTween<Vec3> {
 public:
  RotateTween(RectTransform* t, Vec3 end, float duration, RotateMode mode)
      : ValueTween<Vec3>([t] { return t->localEulerAngles(); },
                         [t](Vec3 v) { t->set_localEulerAngles(v); }, end, duration),
        mode_(mode) {}

 private:
  void Begin() override {
    // The base must read start_ first, as the nearest end angle depends on it.
    ValueTween<Vec3>::Begin();
    if (mode_ == RotateMode::Fast) {
      end_ = {Nearest(start_.x, end_.x), Nearest(start_.y, end_.y), Nearest(start_.z, end_.z)};
    }
  }
  RotateMode mode_;
};

class ShakeTween final : public Tween {
 public:
  ShakeTween(RectTransform* t, float duration, Vec3 strength, int vibrato, float randomness,
             bool fadeOut)
      : Tween(duration, Ease::linear), t_(t) {
    // At least two swings, so even a short shake goes both ways; 10 a second over 0.25 s rounds
    // 2.5 up to 3.
    const int swings = std::max(2, int(std::lround(double(vibrato) * duration)));
    // The share of a swing that chance may take away: 90 gives 0.5, so up to half.
    const float cut = std::clamp(randomness, 0.f, 180.f) / 180;
    swings_.reserve(swings + 1);
    for (int i = 0; i < swings; ++i) {
      // With three swings the sizes are 1, 2/3 and 1/3; the extra entry after the loop brings the
      // shake to rest.
      const float size = fadeOut ? float(swings - i) / float(swings) : 1.f;
      const float sign = i % 2 == 0 ? 1.f : -1.f;
      // Each axis makes its own draw, in the order x, y, z. All draws happen in the constructor,
      // so repeated cycles replay the same swings.
      const auto swing = [&](float s) { return s * size * sign * (1 - cut * Random::value()); };
      swings_.push_back({swing(strength.x), swing(strength.y), swing(strength.z)});
    }
    swings_.push_back({});  // back where it started
  }

 private:
  void Begin() override { rest_ = t_->localEulerAngles(); }
  void Apply(float eased, int) override {
    // Swings at even steps through the cycle, from the rest angles to the last swing.
    const float at = std::clamp(eased, 0.f, 1.f) * float(swings_.size());
    // At eased 1, at equals the entry count, so the index is held to the last entry and the
    // fraction to 1, which lands on the zero offset.
    const int i = std::min(int(at), int(swings_.size()) - 1);
    const Vec3 from = i == 0 ? Vec3{} : swings_[i - 1];
    t_->set_localEulerAngles(rest_ + Lerp(from, swings_[i], std::min(at - float(i), 1.f)));
  }

  RectTransform* t_;
  std::vector<Vec3> swings_;
  Vec3 rest_{};
};

}  // namespace

// The To overloads set no target, so Kill(target) finds these tweens only after the caller uses
// SetTarget.
Handle To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return MakeValue(std::move(get), std::move(set), end, duration);
}
Handle To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return MakeValue(std::move(get), std::move(set), end, duration);
}
Handle To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return MakeValue(std::move(get), std::move(set), end, duration);
}

Handle LocalMove(RectTransform* t, Vec3 end, float duration) {
  Handle h = To([t] { return t->localPosition(); }, [t](Vec3 v) { t->set_localPosition(v); }, end,
                duration);
  h->SetTarget(t);
  return h;
}

Handle AnchorPos(RectTransform* t, Vec2 end, float duration) {
  Handle h = To([t] { return t->anchoredPosition(); }, [t](Vec2 v) { t->set_anchoredPosition(v); },
                end, duration);
  h->SetTarget(t);
  return h;
}

Handle Scale(RectTransform* t, Vec3 end, float duration) {
  Handle h =
      To([t] { return t->localScale(); }, [t](Vec3 v) { t->set_localScale(v); }, end, duration);
  h->SetTarget(t);
  return h;
}

Handle LocalRotate(RectTransform* t, Vec3 endAngles, float duration, RotateMode mode) {
  Handle h = Tweens().Make<RotateTween>(t, endAngles, duration, mode);
  h->SetTarget(t);
  return h;
}

Handle ShakeRotation(RectTransform* t, float duration, Vec3 strength, int vibrato, float randomness,
                     bool fadeOut) {
  Handle h = Tweens().Make<ShakeTween>(t, duration, strength, vibrato, randomness, fadeOut);
  h->SetTarget(t);
  return h;
}

}  // namespace rt::tw
