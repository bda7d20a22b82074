/*
 * Holds the registered toggles and turns the others off when one turns on. It changes them through
 * Toggle::Set, which calls back into ActiveToggles to see whether a toggle may turn off, so the
 * group's list and flag must be right before that call.
 */
#include "runtime/ui/toggle_group.h"

#include <algorithm>

#include "runtime/ui/toggle.h"

namespace rt {

void ToggleGroup::Fields(FieldVisitor& f) {
  Script::Fields(f);
  f("allowSwitchOff", allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.get()) out.push_back(toggle);
  }
  return out;
}

void ToggleGroup::AddToggle(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::RemoveToggle(Toggle* t) {
  // Entries whose toggle is gone are swept out along with `t`.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : Members()) {
    if (t->isOn()) on.push_back(t);
  }
  return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : Members()) {
    if (t != on) t->Set(false, notify);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff;
  // Without this, Set would refuse to turn off the last toggle that is on.
  allowSwitchOff = true;
  for (Toggle* t : Members()) t->Set(false, notify);
  allowSwitchOff = allowed;
}

void ToggleGroup::Start() {
  if (allowSwitchOff) return;
  const std::vector<Toggle*> members = Members();
  if (members.empty()) return;
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.empty()) {
    members.front()->set_isOn(true);
  } else {
    // With A, B and C on, A stays: B turns off while three are on, then C while two are, so
    // neither is refused as the last one.
    NotifyToggleOn(on.front(), true);
  }
}

}  // namespace rt
