/*
 * Keeps a toggle's state, its graphic's alpha and its place in a group in step. Clicks and setters
 * go through Set, which checks the group's rule, lets the group turn the others off, then updates
 * the graphic and the listeners. OnEnable joins the group and OnDisable leaves it.
 */
#include "runtime/ui/toggle.h"

#include "runtime/ui/toggle_group.h"

namespace rt {

void Toggle::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("isOn", isOn_);
  f("group", group_, Optional);
  f("graphic", graphic_, Optional);
  f("onValueChanged", onValueChanged);
}

void Toggle::set_group(ToggleGroup* group) {
  if (group_.get() == group) return;
  if (ToggleGroup* old = group_.get()) old->RemoveToggle(this);
  group_ = group;
  // A toggle that is not active joins later, in OnEnable.
  if (group && isActiveAndEnabled()) group->AddToggle(this);
}

void Toggle::set_graphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::Awake() {
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->AddToggle(this);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->RemoveToggle(this);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  set_isOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.get();
  const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (!on && grouped && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
  // The state must change before the group is told: the others then turn off while two toggles
  // count as on. Otherwise the old one would be the last one on, and the check above would refuse
  // to turn it off.
  isOn_ = on;
  if (on && grouped) g->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) {
    Color tint = g->tint();
    tint.a = isOn_ ? 1 : 0;
    g->set_tint(tint);
  }
}

}  // namespace rt
