/*
 * Fires one-shot and repeating actions from the frame callback. Update passes a frame on only when
 * the client is up, the player is logged in and checkTime has gone by, then runs due one-shots
 * before repeating timers. Both kinds take handles from one counter, and removal needs the date or
 * interval the timer was added under. Actions may add or remove timers during a check, so both
 * passes look the containers up again after each action and keep no iterator across it.
 */
#include "core/client/timer_module.h"

#include <algorithm>
#include <utility>

#include "core/client/client.h"
#include "framework/util/time_util.h"
#include "runtime/core/guard.h"
#include "runtime/core/time.h"

namespace xq {
namespace {

TimerModule::LoginSource& InstalledLoginSource() {
  static TimerModule::LoginSource source;
  return source;
}

bool LoggedIn() {
  const TimerModule::LoginSource& source = InstalledLoginSource();
  return source && source();
}

}  // namespace

void TimerModule::SetLoginSource(LoginSource source) {
  InstalledLoginSource() = std::move(source);
}

void TimerModule::Destroy() {
  timerList.clear();
  updateTimerList.clear();
  firing_.clear();
}

TimerModule::Handle TimerModule::AddUpdateTimer(float time, Action act) {
  // A new interval starts with lastUpdateTime 0: interval 30 added at unscaled time 100 fires at
  // the next check (30 < 100 - 0), then follows its interval. An action joining an existing
  // interval waits for that entry's shared time.
  updateTimerList[time].func.push_back({++lastHandle_, std::move(act)});
  return lastHandle_;
}

void TimerModule::RemoveUpdateTimer(float time, Handle handle) {
  const auto entry = updateTimerList.find(time);
  if (entry != updateTimerList.end() && RemoveFrom(entry->second.func, handle) &&
      entry->second.func.empty()) {
    updateTimerList.erase(entry);
  }
}

TimerModule::Handle TimerModule::AddTimer(int64_t date, Action act) {
  timerList[date].push_back({++lastHandle_, std::move(act)});
  return lastHandle_;
}

void TimerModule::RemoveTimer(int64_t date, Handle handle) {
  // A due action sits in firing_ while a check runs, so searching both maps lets one action cancel
  // a later one of the same check.
  for (auto* list : {&timerList, &firing_}) {
    const auto entry = list->find(date);
    if (entry != list->end() && RemoveFrom(entry->second, handle) && entry->second.empty()) {
      list->erase(entry);
    }
  }
}

bool TimerModule::RemoveFrom(Chain& chain, Handle handle) {
  const auto found = std::find_if(chain.begin(), chain.end(),
                                  [handle](const Registration& r) { return r.handle == handle; });
  if (found == chain.end()) return false;
  chain.erase(found);
  return true;
}

void TimerModule::Update() {
  // One-shots whose date passes while logged out stay in timerList and fire at the first check
  // after login.
  if (!Client::IsInited() || !LoggedIn()) return;
  const double now = rt::Time::unscaledTime();
  if (now - lastUpdateTimer <= checkTime) return;
  lastUpdateTimer = now;
  CheckOneShots();
  CheckRepeating(now);
}

void TimerModule::CheckOneShots() {
  // Due entries leave the map before any of them runs, so none can fire twice.
  const int64_t t = TimeUtil::Timestamp();
  // upper_bound makes a date equal to now due: with t = 100, entries 99 and 100 move and 101
  // stays.
  const auto due = timerList.upper_bound(t);
  firing_.insert(std::make_move_iterator(timerList.begin()), std::make_move_iterator(due));
  timerList.erase(timerList.begin(), due);
  while (!firing_.empty()) {
    Chain& chain = firing_.begin()->second;
    if (chain.empty()) {
      firing_.erase(firing_.begin());
      continue;
    }
    // Taken out of the chain before it runs, because the action may call RemoveTimer or Destroy
    // and so invalidate the chain.
    const Action act = std::move(chain.front().act);
    chain.erase(chain.begin());
    rt::Guarded("a timer action", act);
  }
}

void TimerModule::CheckRepeating(double now) {
  std::vector<std::pair<float, std::vector<Handle>>> toRun;
  for (auto& [interval, timer] : updateTimerList) {
    // Strictly greater: interval 5 last fired at 20 does not fire at 25.0 but does at 25.3, and
    // the next wait counts from 25.3.
    if (timer.func.empty() || !(interval < now - timer.lastUpdateTime)) continue;
    timer.lastUpdateTime = now;
    std::vector<Handle> handles;
    for (const Registration& r : timer.func) handles.push_back(r.handle);
    toRun.emplace_back(interval, std::move(handles));
  }
  for (const auto& [interval, handles] : toRun) {
    for (const Handle handle : handles) {
      // Looked up afresh each time: an earlier action may have removed this one.
      const auto entry = updateTimerList.find(interval);
      if (entry == updateTimerList.end()) break;
      const Chain& chain = entry->second.func;
      const auto found = std::find_if(chain.begin(), chain.end(), [handle](const Registration& r) {
        return r.handle == handle;
      });
      if (found == chain.end()) continue;
      const Action act = found->act;  // a copy: the action may remove itself
      rt::Guarded("a timer action", act);
    }
  }
  std::erase_if(updateTimerList, [](const auto& entry) { return entry.second.func.empty(); });
}

}  // namespace xq
