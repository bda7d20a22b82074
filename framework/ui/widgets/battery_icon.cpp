/*
 * Polls the device's battery level on a repeating timer that runs only between OnEnable and
 * OnDisable, and writes it to an image's fill.
 */
#include "framework/ui/widgets/battery_icon.h"

#include "runtime/core/application.h"
#include "runtime/core/fields.h"

namespace xq {

void BatteryIcon::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("slider", slider);
}

void BatteryIcon::OnEnable() {
  Refresh();
  // Unscaled time keeps the gauge updating while game time is paused or slowed.
  timer_ = InvokeRepeating([this] { Refresh(); }, kInterval, kInterval, rt::TimeMode::Unscaled);
}

void BatteryIcon::OnDisable() {
  CancelInvoke(timer_);
}

void BatteryIcon::Refresh() {
  if (slider) slider->set_fillAmount(rt::Application::batteryLevel());
}

}  // namespace xq
