/*
 * Runs a tab on top of a toggle: a tab that comes on shows its nodes, switches off the tabs beside
 * it, then shows its contents and tells its listeners. SetActive and the toggle's event both end
 * in OnToggleOn, where isActived stops the second of them. Neighbours are found through the
 * toggle's parent, so tabs exclude each other only when their objects share one parent.
 */
#include "framework/ui/widgets/tab_btn.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/toggle.h"

namespace xq {
namespace {

void Show(const rt::Ref<rt::GameObject>& node, bool show) {
  if (rt::GameObject* go = node.get()) go->SetActive(show);
}

}  // namespace

void TabBtn::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("activeNode", activeNode, rt::Optional);
  f("disactiveNode", disactiveNode, rt::Optional);
  f("contents", contents);
  f("onActiveChange", onActiveChange);
  f("customArg", customArg);
  f("isActived", isActived);
}

void TabBtn::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("OnToggleOn", &TabBtn::OnToggleOn);
}

void TabBtn::Awake() {
  _toggle = gameObject()->GetComponent<rt::Toggle>();
}

void TabBtn::SetActive(bool active) {
  if (!active) return;
  if (rt::Toggle* t = _toggle.get()) t->set_isOn(true);
  // A toggle that was on already (as the first of a group often is in data) reports no
  // change; a tab that the toggle's event switched on ignores this.
  OnToggleOn(true);
}

void TabBtn::ShowContents(bool show) {
  for (const rt::Ref<rt::GameObject>& node : contents) Show(node, show);
}

void TabBtn::SwitchOff() {
  Show(activeNode, false);
  Show(disactiveNode, true);
  isActived = false;
  ShowContents(false);
  onActiveChange.Invoke(false, customArg);
}

void TabBtn::OnToggleOn(bool active) {
  // A toggle going off is ignored here; a tab is switched off by the neighbour that comes on.
  if (!active || isActived) return;
  Show(activeNode, true);
  Show(disactiveNode, false);
  // Set before any listener runs, so a repeated call from inside one returns at once.
  isActived = true;
  const rt::Toggle* mine = _toggle.get();
  const rt::RectTransform* bar = mine ? mine->transform()->parent() : nullptr;
  for (int i = 0; bar && i < bar->childCount(); ++i) {
    rt::GameObject* sibling = bar->GetChild(i)->gameObject();
    if (sibling == mine->gameObject() || !sibling->activeInHierarchy()) continue;
    for (TabBtn* other : sibling->GetComponents<TabBtn>()) {
      // SwitchOff does not look at isActived, so listeners of a tab that was already off hear
      // false again.
      if (other != this) other->SwitchOff();
    }
  }
  // Comes after the neighbours are off, so an object listed in the contents of both tabs ends up
  // shown.
  ShowContents(true);
  onActiveChange.Invoke(true, customArg);
}

}  // namespace xq
