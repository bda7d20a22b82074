#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"
#include "runtime/core/script.h"

namespace xq {

// Timers that run only while the client is started and the player is logged in: one-shot
// actions at a Unix time and repeating actions at an interval of unscaled engine time,
// checked at most once a second. It is the one module that is an engine component, so that
// it gets the frame callback.
//
// Each action is its own exception boundary (logged, the rest of the check goes on). A check
// walks the timers as they stood when it began: an action removed meanwhile does not run in
// it, one added meanwhile runs from the next check.
class TimerModule : public rt::Script, public BaseModule {
 public:
  using Action = std::function<void()>;
  // Names one registration (functions cannot be compared); 0 never names one.
  using Handle = uint64_t;
  // Whether the player is logged in to the game server; the composition root installs it
  // (no source: logged out).
  using LoginSource = std::function<bool()>;
  static void SetLoginSource(LoginSource source);

  std::string_view TypeName() const override { return "TimerModule"; }
  std::string_view ModuleName() const override { return "TimerModule"; }
  void Destroy() override;

  // Actions of an equal interval (seconds) share one entry and so one firing time; the same
  // function added twice is two registrations.
  Handle AddUpdateTimer(float time, Action act);
  // Nothing when that interval holds no such registration.
  void RemoveUpdateTimer(float time, Handle handle);
  // Actions for the same Unix second share one entry.
  Handle AddTimer(int64_t date, Action act);
  void RemoveTimer(int64_t date, Handle handle);

  // The least time between two checks, in seconds.
  float checkTime = 1;

 protected:
  void Update() override;

 private:
  struct Registration {
    Handle handle;
    Action act;
  };
  using Chain = std::vector<Registration>;
  struct UpdateTimer {
    Chain func;
    double lastUpdateTime = 0;  // unscaled time of the last firing
  };

  void CheckOneShots();
  void CheckRepeating(double now);
  static bool RemoveFrom(Chain& chain, Handle handle);

  std::map<int64_t, Chain> timerList;
  std::map<float, UpdateTimer> updateTimerList;
  // The due one-shot entries of the check under way, already off timerList.
  std::map<int64_t, Chain> firing_;
  double lastUpdateTimer = 0;
  Handle lastHandle_ = 0;
};

}  // namespace xq
