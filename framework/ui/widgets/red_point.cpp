/*
 * Drives two badge components: one toggles its object and writes a count, the other runs an
 * endless rotation tween on its own transform. The tween's handle is kept so that OnDestroy can
 * stop it.
 */
#include "framework/ui/widgets/red_point.h"

#include <string>

#include "runtime/anim/tweens.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/text.h"

namespace xq {

void RedPoint::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("countText", countText, rt::Optional);
}

void RedPoint::SetText(int count) {
  // Zero still shows the badge, with the text "0".
  if (count < 0) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  if (rt::Text* text = countText.get()) text->set_text(std::to_string(count));
}

void ShakeRedPoint::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("duration", duration);
  f("strength", strength);
  f("LoopType", LoopType, {"Restart", "Yoyo", "Incremental"});
}

void ShakeRedPoint::Start() {
  shake_ = rt::tw::ShakeRotation(transform(), duration, strength, 10, 90, true);
  shake_->SetLoops(-1, LoopType);
}

void ShakeRedPoint::OnDestroy() {
  // The handle is empty when the object goes away before Start has run.
  if (shake_) shake_->Kill(false);
}

}  // namespace xq
