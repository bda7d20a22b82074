#pragma once
// A player cell of the online game-over dialog: the badge with the game's score change
// counted up and coloured by its sign, and the player's total score.

#include <memory>

#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "social/friends/player_icon_item.h"
#include "table/online/count_up.h"

namespace rt {
class Text;
}

namespace xq {

class GameOverPlayerItem final : public PlayerIconItem {
  RT_COMPONENT(GameOverPlayerItem, PlayerIconItem)

 public:
  static constexpr float kCountDelay = 0.1f;

  rt::Ref<rt::Text> scoreDetaLabel, totalScoreLabel;
  int scoreDelta = 0;
  bool isQELVGame = false;  // the edition without coloured numbers

  void SetDataWithScoreChange(std::shared_ptr<xq::PlayerInfo> player, int delta);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Update() override;

 private:
  CountUp count_;
  bool counting_ = false;
};

}  // namespace xq
