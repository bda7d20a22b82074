#pragma once
// The on and off looks of one switch of the settings dialog, following the switch on the same
// object.

#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace rt {
class GameObject;
class Toggle;
}  // namespace rt

namespace xq {

class SettingToggle final : public rt::Script, public rt::IPointerClickHandler {
  RT_COMPONENT(SettingToggle, rt::Script)

 public:
  rt::Ref<rt::GameObject> onNode, offNode;

  // Without a switch on its object, nothing changes.
  void Refresh();
  // Placed after the switch on its object, so the switch has already flipped.
  void OnPointerClick(rt::PointerEventData& data) override;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  rt::Toggle* _toggle = nullptr;
};

}  // namespace xq
