/*
 * Shows one of two nodes to match the Toggle found on the same object in Awake, redrawn on a click
 * or when SettingDialog calls Refresh.
 */
#include "table/menu/setting_toggle.h"

#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/toggle.h"

namespace xq {

void SettingToggle::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("onNode", onNode);
  f("offNode", offNode);
}

void SettingToggle::Awake() {
  Script::Awake();
  _toggle = gameObject()->GetComponent<rt::Toggle>();
}

void SettingToggle::Refresh() {
  // _toggle stays null until Awake has run.
  if (!_toggle) return;
  const bool on = _toggle->isOn();
  if (onNode) onNode->SetActive(on);
  if (offNode) offNode->SetActive(!on);
}

void SettingToggle::OnPointerClick(rt::PointerEventData& /*data*/) {
  Refresh();
}

}  // namespace xq
