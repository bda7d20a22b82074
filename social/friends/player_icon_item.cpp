/*
 * Shows a player's name, avatar and, by choice of setter, title or online status, and opens the
 * profile on a click. Both richer setters go through SetDataBasic, which stores the player that
 * the click later uses.
 */
#include "social/friends/player_icon_item.h"

#include <string>
#include <utility>

#include "core/client/client.h"
#include "core/client/defines.h"
#include "core/connection/connect_dialog.h"
#include "core/player/player_module.h"
#include "framework/localization/localized_util.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "social/friends/avatar_manager.h"
#include "social/friends/full_player_info.h"
#include "social/friends/user_info_dialog.h"

namespace xq {
namespace {

// The first score present decides, in the order RScore, NScore, SScore; a present score of 0 still
// counts, and without any the title is empty.
std::string TitleOf(const xq::PlayerInfo& player) {
  if (player.RScore) return Defines::GetRankNameByScore(*player.RScore);
  if (player.NScore) return Defines::GetScoreNameByScore(*player.NScore);
  if (player.SScore) return Defines::GetSeasonRankNameByScore(*player.SScore);
  return "";
}

}  // namespace

void PlayerIconItem::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("nickname", nickname, rt::Optional);
  f("rankName", rankName, rt::Optional);
  f("statusLabel", statusLabel, rt::Optional);
  f("avatar", avatar, rt::Optional);
  f("canClick", canClick, rt::Optional);
  f("showMineInfo", showMineInfo, rt::Optional);
}

void PlayerIconItem::SetDataBasic(std::shared_ptr<xq::PlayerInfo> player) {
  PlayerInfo = std::move(player);
  // The player is stored before this check, so a click still works without a nickname label; the
  // avatar, however, is drawn only when that label exists.
  if (!nickname || !PlayerInfo) return;
  nickname->set_text(PlayerInfo->Name);
  // `showMineInfo` doubles as `keep`: the player's own downloaded picture goes among the kept
  // avatars, which cleanAvatars does not drop.
  if (avatar) AvatarManager::SetAvatarForImage(avatar.get(), PlayerInfo->Avatar, showMineInfo);
}

void PlayerIconItem::SetData(std::shared_ptr<xq::PlayerInfo> player) {
  SetDataBasic(std::move(player));
  // Reads the member because the parameter was moved from above.
  if (rankName) rankName->set_text(PlayerInfo ? TitleOf(*PlayerInfo) : "");
}

void PlayerIconItem::SetDataShowStatus(std::shared_ptr<FullPlayerInfo> player) {
  // Taken before the move below, which leaves `player` empty; no player counts as offline.
  const bool online = player && player->Status;
  SetDataBasic(std::move(player));
  if (statusLabel) {
    statusLabel->set_text(LocalizedUtil::t(online ? "PLAYER_ICON_ITEM_SET_DATA_SHOW_STATUS"
                                                  : "PLAYER_ICON_ITEM_SET_DATA_SHOW_STATUS_1"));
  }
}

void PlayerIconItem::OnPointerClick(rt::PointerEventData&) {
  if (!canClick) return;
  if (showMineInfo) {
    ConnectDialog::Show([] {
      // Looked up when the callback runs, so the dialog shows the player's data of that moment and
      // not the stored PlayerInfo.
      const Client* client = Client::Ins();
      if (client && client->Player) UserInfoDialog::Show(client->Player->Me);
    });
    return;
  }
  // A negative ID opens no profile; 0 is accepted.
  if (PlayerInfo && PlayerInfo->ID >= 0) UserInfoDialog::Show(*PlayerInfo);
}

}  // namespace xq
