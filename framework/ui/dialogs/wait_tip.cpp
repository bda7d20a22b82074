/*
 * Show switches the indicator on and fades it in, while every way of switching it off passes
 * through OnDisable, which does the clean-up.
 */
#include "framework/ui/dialogs/wait_tip.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/ui_tweens.h"

namespace xq {

void WaitTip::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("CanvasGroup", CanvasGroup);
}

void WaitTip::Awake() {
  // Ins is set before the object hides itself, so Show can still find it.
  Singleton::Awake();
  gameObject()->SetActive(false);
}

WaitTip* WaitTip::Placed() {
  if (!Ins) rt::Log::Error("场景中没有WaitTip");
  return Ins;
}

void WaitTip::Show(bool autoCloseWaitTip) {
  WaitTip* tip = Placed();
  if (!tip) return;
  tip->gameObject()->SetActive(true);
  if (tip->fade_) tip->fade_->Kill(false);
  tip->fade_ = rt::tw::Fade(tip->CanvasGroup.get(), 1, kFadeIn);
  if (autoCloseWaitTip) {
    // Unscaled time lets the timer run on while game time is stopped.
    tip->Invoke([tip] { tip->gameObject()->SetActive(false); }, kAutoClose, rt::TimeMode::Unscaled);
  }
}

void WaitTip::Hide() {
  if (WaitTip* tip = Placed()) tip->gameObject()->SetActive(false);
}

void WaitTip::OnDisable() {
  // A timer left over would cut a later showing short: after Show at 0 s, Hide at 1 s and Show at
  // 2 s, the indicator must last until 5 s, not 3 s.
  CancelInvoke();
  if (fade_) fade_->Kill(false);
  fade_.reset();
  if (CanvasGroup) CanvasGroup->alpha = 0;
}

}  // namespace xq
