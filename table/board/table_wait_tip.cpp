/*
 * Covers the table at once, fades the group in and shows the tip only when a timer fires. Show
 * begins with Hide, which cancels the timer and the fade, so a repeated call cannot leave an
 * earlier tip to appear late.
 */
#include "table/board/table_wait_tip.h"

#include "runtime/core/gameobject.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/ui_tweens.h"

namespace xq {

void CChessWaitTip::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("Cover", Cover);
  f("CanvasGroup", CanvasGroup);
  f("Tip", Tip);
}

void CChessWaitTip::Show() {
  Hide();
  if (Cover) Cover->SetActive(true);
  if (Tip) Tip->SetActive(false);
  if (CanvasGroup) fade_ = rt::tw::Fade(CanvasGroup.get(), 1, kFade);
  pending_ = Invoke(
      [this] {
        pending_ = {};
        if (Tip) Tip->SetActive(true);
      },
      kTipDelay, rt::TimeMode::Unscaled);
}

void CChessWaitTip::Hide() {
  if (pending_) CancelInvoke(pending_);
  pending_ = {};
  if (fade_) fade_->Kill();
  fade_ = nullptr;
  if (CanvasGroup) CanvasGroup->alpha = 0;
  if (Tip) Tip->SetActive(false);
  if (Cover) Cover->SetActive(false);
}

}  // namespace xq
