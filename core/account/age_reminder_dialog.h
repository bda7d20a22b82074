#pragma once
// The start screen's notice of the age the game suits; its text is in the template.

#include <string>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/registry.h"

namespace xq {

class AgeReminderDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(AgeReminderDialog, ZUI::UIBehaviour)

 public:
  static const std::vector<std::string> UINames;

  static void Show();

  void Methods(rt::MethodTable& m) override;

 private:
  void OnCloseClick();
};

}  // namespace xq
