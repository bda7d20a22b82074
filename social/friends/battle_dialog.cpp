/*
 * Opens the battle invitation as an overlay, handing its payload on as the screen's argument, and
 * supplies the title key.
 */
#include "social/friends/battle_dialog.h"

#include <utility>

namespace xq {

ZUI::UIGroupPtr BattleDialog::Show(JObjectPtr invitation) {
  return Keep(
      OpenOverlay({"UI/AlphaBGBlock", "UI/BattleDialog"}, rt::MakeArgs(std::move(invitation))));
}

std::string_view BattleDialog::TitleKey() const {
  return "UI_PLACEHOLDER_BATTLEDIALOG";
}

}  // namespace xq
