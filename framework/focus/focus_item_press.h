#pragma once
// A focus item whose OK held down repeats the click: the first after needWaitforSec, then
// perSec a second. A short press clicks once on release; losing the focus stops the repeats.
#include "framework/focus/focus_item.h"
#include "runtime/core/scheduler.h"

namespace xq::ZPlugin::Focus {

class FocusItemPress : public FocusItem {
  RT_COMPONENT(FocusItemPress, FocusItem)

 public:
  float needWaitforSec = 0.3f;
  float perSec = 15;
  bool isDown = false;
  bool isInvoking = false;
  bool isLoseFocus = false;

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnLostFocuse() override;
  void Fields(rt::FieldVisitor& f) override;

 private:
  bool ClicksEnabled() const;
  void OnDown();
  void StopRepeat();

  rt::TimerId repeat_{};
};

}  // namespace xq::ZPlugin::Focus
