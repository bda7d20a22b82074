#pragma once
// The score rules of ranks (type 1) or scores (type 2). Its content is not built yet: it shows the
// shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class ScoreRuleDialog final : public ZUI::Placeholder<ScoreRuleDialog> {
  RT_COMPONENT(ScoreRuleDialog, ZUI::Placeholder<ScoreRuleDialog>)

 public:
  int type{};

  static ZUI::UIGroupPtr Show(int ruleType);

  void OnUIShowArgs(int ruleType);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&ScoreRuleDialog::OnUIShowArgs); }

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
