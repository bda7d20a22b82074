#pragma once

#include <cstdint>
#include <string>

#include "framework/json/jobject.h"
#include "framework/json/jtoken.h"
#include "server/store/database.h"

namespace xq::server {

// The score loss of a poor game given back after a watched advert: only a loss of at least
// kLeastRestoredLoss points, once per game, at most kDailyRestores times a day (UTC+8).
inline constexpr int64_t kLeastRestoredLoss = 15;
inline constexpr int kDailyRestores = 3;

// Restores give back the stored loss, never a number the client sends.
struct ScoreRestore {
  std::string refusal;  // empty when restored
  int64_t nScore = 0;
  int64_t rScore = 0;
  int times = 0;  // today's restores, this one included
};

// Runs inside the caller's transaction. `ranked` picks the ranked score.
ScoreRestore RestoreLoss(Database& db, int64_t player, int64_t recordId, bool ranked,
                         int64_t nowSeconds);
// Today's restores of the player, for the login reply's "today".
int RestoresToday(Database& db, int64_t player, int64_t nowSeconds);
// Adds "OnlineGameOver" {"adTimes"} to the login reply's "today".
void AddLoginRestores(Database& db, int64_t player, const JObjectPtr& result);

}  // namespace xq::server
