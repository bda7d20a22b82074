#pragma once
// A clock on a text: the local time as "HH:mm", at once when enabled and every second after.

#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/text.h"

namespace xq {

class TimeLabel final : public rt::Script {
  RT_COMPONENT(TimeLabel, rt::Script)

 public:
  rt::Ref<rt::Text> timeLabel;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  rt::TimerId timer_;
};

}  // namespace xq
