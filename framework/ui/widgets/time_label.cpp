#include "framework/ui/widgets/time_label.h"

#include "framework/util/time_util.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"

namespace xq {

void TimeLabel::OnEnable() {
  timeLabel = gameObject()->GetComponent<rt::Text>();
  if (!timeLabel) {
    rt::Log::Error("TimeLabel组件必须挂在在Text上");
    gameObject()->SetActive(false);
    return;
  }
  Refresh();
  // A wall clock: it goes on while the game's time is slowed or stopped.
  timer_ = InvokeRepeating([this] { Refresh(); }, 1, 1, rt::TimeMode::Unscaled);
}

void TimeLabel::OnDisable() {
  CancelInvoke(timer_);
}

void TimeLabel::Refresh() {
  timeLabel->set_text(TimeUtil::FormatTime(TimeUtil::Timestamp(), "HH:mm"));
}

}  // namespace xq
