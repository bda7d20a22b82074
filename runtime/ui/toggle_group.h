#pragma once
// Toggles that exclude each other: at most one is on; with allowSwitchOff false, exactly one
// (when it starts, it turns on the first registered toggle if none is, and off all but the
// first if several are).

#include <vector>

#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {

class Toggle;

class ToggleGroup : public Script {
  RT_COMPONENT(ToggleGroup, Script)

 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

  void Fields(FieldVisitor& f) override;

 protected:
  void Start() override;

 private:
  friend class Toggle;
  void AddToggle(Toggle* t);
  void RemoveToggle(Toggle* t);
  // `on` has turned on: the others turn off.
  void NotifyToggleOn(Toggle* on, bool notify);
  std::vector<Toggle*> Members() const;

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace rt
