#pragma once
// The player badge of every list, seat and card: avatar, nickname, the title of the player's
// scores and a status text, each label optional in the template; a click opens the player's
// card (the local player's own, after a login when needed).

#include <memory>

#include "core/player/player_info.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace rt {
class Image;
class Text;
}  // namespace rt

namespace xq {

class FullPlayerInfo;

class PlayerIconItem : public rt::Script, public rt::IPointerClickHandler {
  RT_COMPONENT(PlayerIconItem, rt::Script)

 public:
  rt::Ref<rt::Text> nickname, rankName, statusLabel;
  rt::Ref<rt::Image> avatar;
  bool canClick = true;
  bool showMineInfo = false;  // the badge shows the local player

  std::shared_ptr<xq::PlayerInfo> PlayerInfo;
  bool IsLeave = false;  // the seat's player left the desk during play

  // Keeps the record; with a nickname label also draws the name and the avatar.
  void SetDataBasic(std::shared_ptr<xq::PlayerInfo> player);
  // Then the title of the first score the record holds: ranked, casual, season.
  void SetData(std::shared_ptr<xq::PlayerInfo> player);
  // Then the online or offline text.
  void SetDataShowStatus(std::shared_ptr<FullPlayerInfo> player);

  void OnPointerClick(rt::PointerEventData& data) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
