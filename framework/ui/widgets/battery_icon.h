#pragma once
// A battery gauge: its image's fill shows the device's battery level, at once when enabled and
// every 30 seconds after. A level that cannot be read (-1) shows an empty gauge.

#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/image.h"

namespace xq {

class BatteryIcon final : public rt::Script {
  RT_COMPONENT(BatteryIcon, rt::Script)

 public:
  static constexpr double kInterval = 30;

  rt::Ref<rt::Image> slider;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  rt::TimerId timer_;
};

}  // namespace xq
