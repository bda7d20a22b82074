/*
 * Fills a player cell and animates the score change of the game. Setting the data arms the counter
 * and writes the total; each frame then advances the counter and writes the running value with its
 * sign. Until the start delay is over the change label keeps its "0".
 */
#include "table/online/game_over_player_item.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "runtime/core/time.h"
#include "runtime/ui/text.h"

namespace xq {
namespace {

constexpr rt::Color kLoss{198 / 255.0f, 12 / 255.0f, 12 / 255.0f, 1};
constexpr rt::Color kGain{58 / 255.0f, 107 / 255.0f, 29 / 255.0f, 1};
constexpr rt::Color kEven{95 / 255.0f, 43 / 255.0f, 1 / 255.0f, 1};

}  // namespace

void GameOverPlayerItem::Fields(rt::FieldVisitor& f) {
  PlayerIconItem::Fields(f);
  f("scoreDetaLabel", scoreDetaLabel);
  f("totalScoreLabel", totalScoreLabel);
  f("isQELVGame", isQELVGame);
}

void GameOverPlayerItem::SetDataWithScoreChange(std::shared_ptr<xq::PlayerInfo> player, int delta) {
  SetData(player);
  scoreDelta = delta;
  count_.Restart(0, delta, kCountDelay);
  counting_ = true;
  if (!isQELVGame) {
    const rt::Color colour = delta < 0 ? kLoss : delta > 0 ? kGain : kEven;
    for (rt::Text* label : {scoreDetaLabel.get(), totalScoreLabel.get()})
      if (label) label->set_color(colour);
  }
  if (scoreDetaLabel) scoreDetaLabel->set_text("0");
  if (!totalScoreLabel || !PlayerInfo) return;
  // RScore is preferred when both scores are set; with neither, the label keeps its former text.
  if (PlayerInfo->RScore)
    totalScoreLabel->set_text(std::to_string(*PlayerInfo->RScore));
  else if (PlayerInfo->NScore)
    totalScoreLabel->set_text(std::to_string(*PlayerInfo->NScore));
}

void GameOverPlayerItem::Update() {
  int value = 0;
  if (!counting_ || !count_.Step(static_cast<float>(rt::Time::deltaTime()), &value)) return;
  // Rounding goes down, so a loss runs ahead: at -5, halfway gives floor(-2.5) = -3. Anything
  // beyond the delta is not written.
  if (!scoreDetaLabel || std::abs(value) > std::abs(scoreDelta)) return;
  scoreDetaLabel->set_text(value < 0 ? std::to_string(value) : Signed('+', value));
}

}  // namespace xq
