#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"

namespace xq {

// When a local notification is due: `AddSecond` from now when not 0, otherwise today (device
// local time) at Hour:Minute:Second, an unset hour meaning the current one and an unset
// minute or second 0.
struct NotificationTime {
  int32_t Hour = -1, Minute = -1, Second = -1;
  int32_t AddSecond = 0;

  // The local wall-clock moment meant. Resolving writes the defaults it took back into the
  // value.
  std::chrono::local_seconds ToDateTime();
  // The same moment in Unix milliseconds.
  int64_t ToTimeMillis();

  friend bool operator==(const NotificationTime&, const NotificationTime&) = default;
};

struct NotificationInfo {
  std::string Title;
  std::string Message;
  NotificationTime Time;

  friend bool operator==(const NotificationInfo&, const NotificationInfo&) = default;
};

// The device's local notifications through the host: none is pending while the game is in
// front; when it goes to the background every daily entry is scheduled, and when it comes
// back all are cleared.
class NotificationModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
  // Clears what an earlier run left scheduled.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  void Clean();
  // `time` is resolved in place.
  void Schedule(const std::string& title, const std::string& message, NotificationTime& time,
                bool isRepeatDay);
  // One notification, not repeating.
  void Send(NotificationInfo info);
  // Adds a daily entry unless the same one is there already.
  void AddRepeat(const NotificationInfo& info);
  // Schedules every daily entry, in order, repeating.
  void Register();

  std::vector<NotificationInfo> RepeatDayMessage;
};

}  // namespace xq
