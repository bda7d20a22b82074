/*
 * Works out a player's remaining time on demand from the used total, the start of the running step
 * and that step's limit; nothing ticks here. TurnStart fixes the limit and the start, TurnEnd
 * charges the step to the total, and CheckTimeOut has to be called for a timeout to be noticed.
 */
#include "table/game/chess_timer.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/log.h"
#include "runtime/core/time.h"
#include "table/game/current_game.h"

namespace xq {

namespace {

// The monotonic clock starts near 0 with the process; this offset keeps every reading, and a
// restored step that began before the process, above 0 (0 means a stopped clock).
constexpr int64_t kMonotonicBaseMs = 1'000'000'000;

std::string TwoDigits(int64_t v) {
  std::string text = std::to_string(v);
  if (v < 10) text.insert(text.begin(), '0');
  return text;
}

}  // namespace

int64_t CChessTimer::NowMs() {
  return kMonotonicBaseMs + std::llround(rt::Time::realtimeSinceStartup() * 1000);
}

std::optional<TimeOption> CChessTimer::CurrentOption() {
  if (!CurrentGame::Info) return std::nullopt;
  return CurrentGame::Info->GetTimeOption();
}

int64_t CChessTimer::TotalTimeRemain() const {
  std::optional<TimeOption> o = Option();
  return std::max<int64_t>(0, (o ? o->TotalTime : 0) - TotalTimeUsed);
}

int64_t CChessTimer::StepTimeUsedMs() const {
  return StepStart == 0 ? 0 : NowMs() - StepStart;
}

int64_t CChessTimer::StepTimeUsed() const {
  const int64_t ms = StepTimeUsedMs();
  // Positive readings round up: 1 ms and 1000 ms both give 1 s, 1001 ms gives 2 s.
  return ms <= 0 ? ms / 1000 : (ms + 999) / 1000;
}

int64_t CChessTimer::StepTime() const {
  std::optional<TimeOption> o = Option();
  return o ? o->StepTime : 0;
}

// With a StepTime of 90 and a CountDown of 30, 200 s left allow 90, 50 s left allow 50 + 30 = 80,
// and none left allow 30.
void CChessTimer::CalcLimit() {
  std::optional<TimeOption> o = Option();
  if (!o) return;
  const int64_t remain = TotalTimeRemain();
  if (remain <= 0)
    StepLimit = o->CountDown;
  else if (remain < o->StepTime)
    StepLimit = remain + o->CountDown;
  else
    StepLimit = o->StepTime;
}

void CChessTimer::Set(int64_t totalTimeUsed, std::optional<int64_t> stepStart) {
  isTimeout_ = false;
  TotalTimeUsed = totalTimeUsed;
  // An absent stepStart leaves a running step running, while 0 stops the clock.
  if (stepStart) StepStart = *stepStart;
  CalcLimit();
}

void CChessTimer::Restore(int64_t totalTimeUsed, int64_t usedMs) {
  // NowMs() is at least the base, so the cap keeps the computed start at 1 or more and it cannot
  // be taken for a stopped clock.
  if (usedMs > 0)
    Set(totalTimeUsed, NowMs() - std::min(usedMs, kMonotonicBaseMs - 1));
  else
    Set(totalTimeUsed, 0);
}

void CChessTimer::TurnStart() {
  // A step already running keeps its start, so a repeated call gives no extra time.
  if (!Option() || StepStart > 0) return;
  isTimeout_ = false;
  CalcLimit();
  StepStart = NowMs();
}

void CChessTimer::TurnEnd(bool stepAdd) {
  // A timeout found here clears StepStart, so the method returns below without charging the step.
  CheckTimeOut();
  std::optional<TimeOption> o = Option();
  if (!o || StepStart <= 0) return;
  const int64_t used = StepTimeUsed();
  const int64_t remain = TotalTimeRemain();
  if (remain > 0) {
    // The charge stops at the total: with 10 s left, a 25 s step uses up those 10.
    if (used < remain)
      TotalTimeUsed += used;
    else
      TotalTimeUsed = o->TotalTime;
  }
  if (stepAdd) TotalTimeUsed += o->StepAdd;
  StepStart = 0;
}

bool CChessTimer::CheckTimeOut() {
  // A timeout stays in force until Set or TurnStart clears it.
  if (isTimeout_) return true;
  if (!Option() || StepStart <= 0) return false;
  if (StepTimeUsed() < StepLimit) return false;
  rt::Log::Info("超时");
  StepStart = 0;
  isTimeout_ = true;
  return true;
}

int64_t CChessTimer::StepTimeRemain() const {
  std::optional<TimeOption> o = Option();
  if (!o || isTimeout_) return 0;
  const int64_t remain = TotalTimeRemain();
  if (StepStart > 0) {
    const int64_t used = StepTimeUsed();
    const int64_t v = std::min(remain, o->StepTime);
    // With 50 s left and a limit of 80, a step of 20 s shows 30. After 60 s the first part is
    // spent and the rest of the limit shows, 80 - 60 = 20.
    return used < v ? v - used : std::max<int64_t>(StepLimit - used, 0);
  }
  return remain <= 0 ? o->CountDown : std::min(remain, o->StepTime);
}

int64_t CChessTimer::TimeRemain() const {
  std::optional<TimeOption> o = Option();
  if (!o) return 0;
  const int64_t remain = TotalTimeRemain();
  if (StepStart > 0) {
    const int64_t used = StepTimeUsed();
    return std::max<int64_t>(used < remain ? remain - used : StepLimit - used, 0);
  }
  if (remain > 0) return remain;
  return isTimeout_ ? 0 : o->CountDown;
}

// Minutes are not split into hours: 3725 gives 62:05.
std::string CChessTimer::FormatToMinSecond(int64_t seconds) {
  return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

}  // namespace xq
