#include "table/online/panels/player_icon_item.h"

#include <string>
#include <utility>

#include "core/client/defines.h"
#include "framework/ui/widgets/atlas.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"

namespace xq {
namespace {

// A rank title from a ranked score, else a score title, else a season title, else none.
std::string TitleOf(const PlayerInfo& player) {
  if (player.RScore) return Defines::GetRankNameByScore(*player.RScore);
  if (player.NScore) return Defines::GetScoreNameByScore(*player.NScore);
  if (player.SScore) return Defines::GetSeasonRankNameByScore(*player.SScore);
  return "";
}

// A built-in avatar by its number; anything else (a picture address, a number out of range)
// shows the first built-in one until pictures by address are shown.
std::string AvatarSprite(const JTokenPtr& avatar) {
  int number = Defines::AvatarRange.start;
  if (avatar && avatar->IsNumber()) {
    const int n = avatar->AsInt();
    if (n >= Defines::AvatarRange.start &&
        n < Defines::AvatarRange.start + Defines::AvatarRange.length)
      number = n;
  }
  return "avatar_" + std::to_string(number);
}

}  // namespace

void PlayerIconItem::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("nickname", nickname);
  f("rankName", rankName, rt::Optional);
  f("statusLabel", statusLabel, rt::Optional);
  f("avatar", avatar);
  f("canClick", canClick);
  f("showMineInfo", showMineInfo);
}

void PlayerIconItem::SetData(std::shared_ptr<xq::PlayerInfo> player) {
  PlayerInfo = std::move(player);
  if (!PlayerInfo) return;
  if (nickname) nickname->set_text(PlayerInfo->Name);
  if (rankName) rankName->set_text(TitleOf(*PlayerInfo));
  if (avatar) {
    if (std::shared_ptr<Atlas> atlas = Atlas::Load(kAvatarAtlas))
      avatar->sprite = atlas->GetSprite(AvatarSprite(PlayerInfo->Avatar));
  }
}

void PlayerIconItem::OnPointerClick(rt::PointerEventData&) {
  if (!canClick) return;
  if (showMineInfo) {
    if (ShowOwnProfile) ShowOwnProfile();
    return;
  }
  if (PlayerInfo && PlayerInfo->ID >= 0 && ShowProfile) ShowProfile(*PlayerInfo);
}

}  // namespace xq
