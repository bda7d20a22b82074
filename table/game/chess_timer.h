#pragma once
// One player's game clock. The server is the authority on time; this clock keeps the running
// step between its messages for the displays. Steps are timed on the monotonic clock, so a
// change of the device's wall clock never changes a reading.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "table/game/game_types.h"

namespace xq {

class CChessTimer {
 public:
  using OptionSource = std::function<std::optional<TimeOption>()>;

  // Milliseconds of the runtime's monotonic real clock, always above 0.
  static int64_t NowMs();
  // The current game's setting (its stall desk's when it has one).
  static std::optional<TimeOption> CurrentOption();

  explicit CChessTimer(OptionSource option = CurrentOption) : option_(std::move(option)) {}

  int64_t TotalTimeUsed = 0;  // s
  int64_t StepStart = 0;      // NowMs() at the start of the running step; 0 while stopped
  int64_t StepLimit = 0;      // s

  std::optional<TimeOption> Option() const { return option_(); }
  int64_t TotalTimeRemain() const;
  int64_t StepTimeUsedMs() const;
  int64_t StepTimeUsed() const;  // whole seconds, rounded up
  int64_t StepTime() const;
  int64_t StepTimeRemain() const;
  int64_t TimeRemain() const;
  std::string StepTimeRemainStr() const { return FormatToMinSecond(StepTimeRemain()); }
  std::string TimeRemainStr() const { return FormatToMinSecond(TimeRemain()); }
  bool IsCountDown() const { return StepTimeUsed() >= TotalTimeRemain(); }
  bool IsRunning() const { return Option().has_value() && StepStart > 0; }
  bool IsTimeout() const { return isTimeout_; }

  void Set(int64_t totalTimeUsed, std::optional<int64_t> stepStart = std::nullopt);
  // `usedMs` above 0: a step that began that many milliseconds ago; else a stopped clock.
  void Restore(int64_t totalTimeUsed, int64_t usedMs);
  void TurnStart();
  void TurnEnd(bool stepAdd);
  void CalcLimit();
  bool CheckTimeOut();

  static std::string FormatToMinSecond(int64_t seconds);

 private:
  OptionSource option_;
  bool isTimeout_ = false;
};

}  // namespace xq
