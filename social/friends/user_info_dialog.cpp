#include "social/friends/user_info_dialog.h"

namespace xq {

ZUI::UIGroupPtr UserInfoDialog::Show(const PlayerInfo& player) {
  ZUI::UIGroupPtr group = Keep(OpenOverlay({"UI/AlphaBG", "UI/UserInfoDialog"}));
  if (Ins) Ins->player = player;
  return group;
}

std::string_view UserInfoDialog::TitleKey() const {
  return "UI_PLACEHOLDER_USERINFODIALOG";
}

}  // namespace xq
