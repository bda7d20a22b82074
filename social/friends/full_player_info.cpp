/*
 * Reads a profile from the server's JSON, with defaults for what is absent, and works out its
 * rates in whole percent.
 */
#include "social/friends/full_player_info.h"

#include "framework/json/jobject.h"

namespace xq {
namespace {

int IntOr(const JObjectPtr& json, std::string_view key, int def) {
  return json[key]->GetInt().value_or(def);
}

bool BoolOr(const JObjectPtr& json, std::string_view key) {
  return json[key]->GetBool().value_or(false);
}

// Integer arithmetic: the float form of part / total × 100 rounds 29 of 100 down to 28.
int Percent(int part, int total) {
  // Widened before multiplying, since part * 100 overflows a 32-bit int from 21,474,837 on. The
  // division drops the fraction: 2 of 3 gives 66.
  return total == 0 ? 0 : static_cast<int>(static_cast<int64_t>(part) * 100 / total);
}

}  // namespace

FullPlayerInfo::FullPlayerInfo(const JObjectPtr& json)
    : PlayerInfo(json),
      Win(IntOr(json, "win", 0)),
      Lose(IntOr(json, "lose", 0)),
      Draw(IntOr(json, "draw", 0)),
      Escape(IntOr(json, "escape", 0)),
      RankIndex(IntOr(json, "rankIndex", 0)),
      EndGame(IntOr(json, "endGame", 0)),
      Fans(IntOr(json, "fans", 0)),
      ReceivedCoin(IntOr(json, "Received", 0)),
      Status(BoolOr(json, "status")),
      DeskID(IntOr(json, "desk", -1)),
      Friend(BoolOr(json, "friend")),
      Follow(BoolOr(json, "follow")) {}

float FullPlayerInfo::WinRate() const {
  return static_cast<float>(Percent(Win, TotalGame()));
}

// Escapes are not part of the total, so 3 escapes beside 2 finished games give 150.
int FullPlayerInfo::EscapeRate() const {
  return Percent(Escape, TotalGame());
}

}  // namespace xq
