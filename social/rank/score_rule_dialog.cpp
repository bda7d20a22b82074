/*
 * Opens the rules overlay with the rule type packed as a show argument, which OnUIShowArgs stores
 * in type.
 */
#include "social/rank/score_rule_dialog.h"

namespace xq {

ZUI::UIGroupPtr ScoreRuleDialog::Show(int ruleType) {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/ScoreRuleDialog"}, rt::MakeArgs(ruleType)));
}

void ScoreRuleDialog::OnUIShowArgs(int ruleType) {
  type = ruleType;
}

std::string_view ScoreRuleDialog::TitleKey() const {
  return "UI_PLACEHOLDER_SCORERULEDIALOG";
}

}  // namespace xq
