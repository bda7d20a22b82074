#pragma once
// The language choice, ["UI/AlphaBG", "UI/ChooseLangDialog"] on the main stack. Its toggles
// are named after the languages (zh, zht, en, vi): the switch button stores the name of the
// one that is on as the preference "lang" and restarts the client behind the black layer,
// since the language only changes at start-up.

#include <functional>

#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"

namespace xq {

class ChooseLangDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(ChooseLangDialog, ZUI::UIBehaviour)

 public:
  static constexpr float kFade = 0.35f;
  // Installed by the client: store the services' state, and restart the client.
  static inline std::function<void()> onSaveServices, onRestart;

  rt::Ref<rt::ToggleGroup> group;
  rt::Ref<rt::Toggle> zh, zht, en, vi;

  static ZUI::UIGroupPtr Show();

  void OnUIShow(const rt::Args& args) override;
  // Bound to the switch button in the template.
  void OnSwitchClick();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
