/*
 * Opens the card overlay, then hands the opened instance its player and shows the settings button
 * only if the client's own player has the same ID.
 */
#include "social/friends/user_info_dialog.h"

#include "core/client/client.h"
#include "core/player/player_module.h"

namespace xq {

ZUI::UIGroupPtr UserInfoDialog::Show(const PlayerInfo& player) {
  ZUI::UIGroupPtr group = Keep(OpenOverlay({"UI/AlphaBG", "UI/UserInfoDialog"}));
  if (Ins) {
    Ins->player = player;
    const Client* client = Client::Ins();
    const bool own = client && client->Player && client->Player->ID == player.ID;
    if (Ins->settingsButton) Ins->settingsButton->SetActive(own);
  }
  return group;
}

void UserInfoDialog::Fields(rt::FieldVisitor& f) {
  Super::Fields(f);
  // Templates may lack this button, hence the null test in Show.
  f("settingsButton", settingsButton, rt::Optional);
}

std::string_view UserInfoDialog::TitleKey() const {
  return "UI_PLACEHOLDER_USERINFODIALOG";
}

}  // namespace xq
