/*
 * Works out when a notification is due and hands it to the client's native module. Times are
 * reckoned on the local wall clock and become Unix milliseconds only on the way out. Register
 * leaves RepeatDayMessage as it is, so the same entries can be scheduled again after a Clean.
 */
#include "platform/notification/notification_module.h"

#include <algorithm>
#include <utility>

#include "core/client/client.h"
#include "core/native/native_module.h"
#include "runtime/core/clock.h"

namespace xq {
namespace {

using std::chrono::local_seconds;
using std::chrono::seconds;

local_seconds LocalNow() {
  return local_seconds{seconds{rt::Clock::UnixSeconds() + rt::Clock::UtcOffsetSeconds()}};
}

// Null before there is a client or when it has no native module; the callers then do nothing.
NativeModule* Native() {
  Client* client = Client::Ins();
  return client ? client->Native : nullptr;
}

}  // namespace

local_seconds NotificationTime::ToDateTime() {
  const local_seconds now = LocalNow();
  // Returns before the defaults are filled in, so a relative time leaves the clock fields
  // untouched.
  if (AddSecond != 0) return now + seconds{AddSecond};
  const auto today = std::chrono::floor<std::chrono::days>(now);
  if (Hour < 0) Hour = static_cast<int32_t>(std::chrono::hh_mm_ss(now - today).hours().count());
  if (Minute < 0) Minute = 0;
  if (Second < 0) Second = 0;
  // The date is today's even if the moment has passed. At 14:05:30 with only Minute = 20 the
  // result is 14:20:00.
  return today + std::chrono::hours{Hour} + std::chrono::minutes{Minute} + seconds{Second};
}

int64_t NotificationTime::ToTimeMillis() {
  const int64_t local = ToDateTime().time_since_epoch().count();
  // Takes off the offset that LocalNow added: local 7200 at offset 3600 gives 3600 s, so 3600000.
  return (local - rt::Clock::UtcOffsetSeconds()) * 1000;
}

std::string_view NotificationModule::ModuleName() const {
  return "NotificationModule";
}

void NotificationModule::Init(const JsonLiteDB&, std::function<void()> done) {
  Clean();
  if (done) done();
}

void NotificationModule::Clean() {
  if (NativeModule* native = Native()) native->CleanNotification();
}

void NotificationModule::Schedule(const std::string& title, const std::string& message,
                                  NotificationTime& time, bool isRepeatDay) {
  if (NativeModule* native = Native())
    native->LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
}

void NotificationModule::Send(NotificationInfo info) {
  Schedule(info.Title, info.Message, info.Time, false);
}

void NotificationModule::AddRepeat(const NotificationInfo& info) {
  if (std::find(RepeatDayMessage.begin(), RepeatDayMessage.end(), info) == RepeatDayMessage.end())
    RepeatDayMessage.push_back(info);
}

void NotificationModule::Register() {
  for (NotificationInfo& info : RepeatDayMessage)
    Schedule(info.Title, info.Message, info.Time, true);
}

}  // namespace xq
