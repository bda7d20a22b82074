#pragma once
// A tab: a toggle whose siblings with tabs are the other tabs of its bar. Switching one on
// shows its on-node and contents and switches every other active tab among its toggle's
// siblings off (each hides its contents and tells its listeners (false, its customArg)), then
// tells its own listeners (true, customArg). Switching off does nothing by itself, and a tab
// that is on already ignores being switched on again. OnToggleOn is what templates bind to the
// toggle's change event.

#include <string>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Toggle;
}

namespace xq {

using TabBtnEvent = rt::Event<bool, std::string>;

class TabBtn : public rt::Script {
  RT_COMPONENT(TabBtn, rt::Script)

 public:
  rt::Ref<rt::GameObject> activeNode;
  rt::Ref<rt::GameObject> disactiveNode;
  std::vector<rt::Ref<rt::GameObject>> contents;
  TabBtnEvent onActiveChange;
  std::string customArg;
  bool isActived = false;

  // True switches its toggle on (which runs OnToggleOn through the toggle's event) and the
  // tab too, even when the toggle was on already; false does nothing.
  void SetActive(bool active);
  void OnToggleOn(bool active);

  rt::Toggle* toggle() const { return _toggle.get(); }

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Awake() override;

 private:
  void SwitchOff();
  void ShowContents(bool show);

  rt::Ref<rt::Toggle> _toggle;
};

}  // namespace xq
