/*
 * Keeps a daily count in memory and in the preferences: Get and Set both compare the stored start
 * day with today and, once that day has passed, zero the count and move the start to now.
 */
#include "table/game/day_counter.h"

#include <tuple>
#include <utility>

#include "framework/storage/player_prefs_aes.h"
#include "framework/util/date_format.h"
#include "framework/util/time_util.h"
#include "runtime/core/clock.h"

namespace xq {
namespace {

constexpr int kServerDayOffset = 8 * 3600;

auto DateOf(const CivilTime& t) {
  return std::tuple{t.year, t.month, t.day};
}

}  // namespace

DayCounter::DayCounter(std::string countKey, std::string stampKey)
    : countKey_(std::move(countKey)), stampKey_(std::move(stampKey)) {
  stamp_ = PlayerPrefsAES::GetLong(stampKey_, 0);
  // This start stays in memory until the first Store.
  if (stamp_ == 0) stamp_ = TimeUtil::Timestamp();
  count_ = PlayerPrefsAES::GetInt(countKey_, 0);
}

int DayCounter::Get() {
  RestartIfDue();
  return count_;
}

void DayCounter::Set(int value) {
  count_ = value;
  PlayerPrefsAES::SetInt(countKey_, count_);
  RestartIfDue();
  Store();
}

void DayCounter::RestartIfDue() {
  const int64_t now = TimeUtil::Timestamp();
  const auto started = DateOf(ToCivilTime(stamp_, kServerDayOffset));
  const auto today = DateOf(ToCivilTime(now, rt::Clock::UtcOffsetSeconds()));
  // Tuples compare year, then month, then day. A start dated later than today also keeps the
  // count.
  if (started >= today) return;
  stamp_ = now;
  count_ = 0;
  Store();
}

void DayCounter::Store() const {
  PlayerPrefsAES::SetLong(stampKey_, stamp_);
  PlayerPrefsAES::SetInt(countKey_, count_);
}

}  // namespace xq
