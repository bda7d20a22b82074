#pragma once
// A player badge: name, avatar and score title of a shown player, and a click that opens his
// profile card (the local player's own card where the badge stands for him).

#include <functional>
#include <memory>

#include "core/player/player_info.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace rt {
class Image;
class Text;
}  // namespace rt

namespace xq {

class PlayerIconItem : public rt::Script, public rt::IPointerClickHandler {
  RT_COMPONENT(PlayerIconItem, rt::Script)

 public:
  static constexpr const char* kAvatarAtlas = "Atlas/Seat";

  // The profile cards live above the table; their screens install these. Not installed: a
  // click opens nothing.
  static inline std::function<void(const xq::PlayerInfo& player)> ShowProfile;
  static inline std::function<void()> ShowOwnProfile;

  rt::Ref<rt::Text> nickname, rankName, statusLabel;
  rt::Ref<rt::Image> avatar;
  bool canClick = true;
  bool showMineInfo = false;
  std::shared_ptr<xq::PlayerInfo> PlayerInfo;
  bool IsLeave = false;

  // Name, avatar, and a rank title from RScore, else a score title from NScore, else a
  // season title from SScore, else none.
  void SetData(std::shared_ptr<xq::PlayerInfo> player);

  // With showMineInfo the own card; otherwise the shown player's, unless his id is below 0
  // (an empty seat).
  void OnPointerClick(rt::PointerEventData& data) override;

  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
