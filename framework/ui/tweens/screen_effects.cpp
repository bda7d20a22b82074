/*
 * Reacts to a screen's show and resume events by playing the object's tweens or starting a fade of
 * the black layer.
 */
#include "framework/ui/tweens/screen_effects.h"

#include "framework/ui/dialogs/black.h"
#include "framework/ui/tweens/ui_tweener.h"
#include "runtime/core/gameobject.h"

namespace xq {

void TweenOnUIShow::OnUIShow(const rt::Args&) {
  for (UITweener* tween : gameObject()->GetComponents<UITweener>()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void UIFadeIn::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("onlyOnResume", onlyOnResume);
}

void UIFadeIn::OnUIShow(const rt::Args&) {
  if (!onlyOnResume) Black::FadeIn(kFadeSeconds, nullptr);
}

// Doesn't look at onlyOnResume, which silences the fade on show alone.
void UIFadeIn::OnUIResume(bool fromCover) {
  if (fromCover) Black::FadeIn(kFadeSeconds, nullptr);
}

}  // namespace xq
