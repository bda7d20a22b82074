/*
 * Turns a held OK into repeated clicks: OnPointerDown starts a timer whose ticks run OnDown, and
 * OnPointerUp stops it and clicks only when no tick has done so yet. isDown carries that fact
 * between them, and isLoseFocus mutes OnDown from the loss of focus until the next accepted press.
 */
#include "framework/focus/focus_item_press.h"

#include "framework/focus/focus_manager.h"

namespace xq::ZPlugin::Focus {

void FocusItemPress::Fields(rt::FieldVisitor& f) {
  FocusItem::Fields(f);
  f("needWaitforSec", needWaitforSec);
  f("perSec", perSec);
}

bool FocusItemPress::ClicksEnabled() const {
  return IsShowEffect && FocusManager::Ins()->ClickEnable;
}

void FocusItemPress::OnPointerDown() {
  if (!ClicksEnabled()) return;
  isInvoking = false;
  isLoseFocus = false;
  StopRepeat();
  // With perSec 15 the ticks come 1/15 s apart; zero or less falls back to needWaitforSec instead
  // of dividing by zero.
  const double rate = perSec > 0 ? 1.0 / perSec : needWaitforSec;
  repeat_ = InvokeRepeating([this] { OnDown(); }, needWaitforSec, rate);
  isInvoking = true;
}

void FocusItemPress::OnPointerUp() {
  if (!ClicksEnabled()) return;
  if (!repeat_) {
    OnDown();
  } else {
    StopRepeat();
    if (!isDown) OnDown();
  }
  isDown = false;
}

void FocusItemPress::OnDown() {
  if (isLoseFocus) return;
  isInvoking = true;
  SendClick(gameObject());
  isDown = true;
  FocusManager::Ins()->canUpdate = true;
  HoldFirst();
}

void FocusItemPress::OnLostFocuse() {
  if (FocusManager::Ins()->ClickEnable) OnLoseFocus.Invoke();
  StopRepeat();
  isDown = false;
  isInvoking = false;
  isLoseFocus = true;
}

void FocusItemPress::StopRepeat() {
  if (repeat_) CancelInvoke(repeat_);
  repeat_ = {};
}

}  // namespace xq::ZPlugin::Focus
