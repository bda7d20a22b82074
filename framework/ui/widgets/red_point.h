#pragma once
// Count badges: a number on a dot, and a dot that keeps shaking to draw the eye.

#include "runtime/anim/tween.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Text;
}

namespace xq {

class RedPoint : public rt::Script {
  RT_COMPONENT(RedPoint, rt::Script)

 public:
  rt::Ref<rt::Text> countText;

  // A negative count hides the badge; otherwise it shows with the count in digits.
  void SetText(int count);

  void Fields(rt::FieldVisitor& f) override;
};

// From when it is created, shakes its own rotation without end: `duration` a cycle, up to
// `strength` degrees per axis, 10 swings, randomness 90, fading out within each cycle, the
// cycles repeating by `LoopType`.
class ShakeRedPoint : public rt::Script {
  RT_COMPONENT(ShakeRedPoint, rt::Script)

 public:
  float duration = 1;
  rt::Vec3 strength{0, 0, 20};
  rt::tw::LoopType LoopType = rt::tw::LoopType::Restart;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  rt::tw::Handle shake_;
};

}  // namespace xq
