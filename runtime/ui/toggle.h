#pragma once
// A toggle: a click flips isOn while it can be used; every change runs onValueChanged with the
// new value and shows its graphic (the check mark) only while on. In a group, turning one on
// turns the others off first (each telling its own listeners), and a group that does not
// allow all off keeps its last toggle on (a click on it changes nothing).

#include "runtime/core/event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/selectable.h"

namespace rt {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  RT_COMPONENT(Toggle, Selectable)

 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void set_isOn(bool on) { Set(on, true); }
  // Without telling the listeners.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* group);
  Graphic* graphic() const { return graphic_.get(); }
  void set_graphic(Graphic* g);

  void Fields(FieldVisitor& f) override;
  void OnPointerClick(PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

}  // namespace rt
