/*
 * Gives a player back the score a finished game cost him and counts his restores per day.
 * RestoreLoss makes all its checks before the first write, so a refusal leaves the database as it
 * was. The score_restores row it then adds is what both the once-per-game check and the daily
 * count look for.
 */
#include "server/desk/score_restore.h"

#include <chrono>

namespace xq::server {
namespace {

constexpr int64_t kDayOffsetSeconds = 8 * 3600;

// The day number changes at 16:00 UTC: second 57599 falls in day 0, and 57600 in day 1.
int64_t DayOf(int64_t seconds) {
  return (seconds + kDayOffsetSeconds) / 86400;
}

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int RestoresToday(Database& db, int64_t player, int64_t nowSeconds) {
  Statement count =
      db.Prepare("SELECT COUNT(*) FROM score_restores WHERE player_id = ?1 AND day = ?2");
  count.Bind(1, player).Bind(2, DayOf(nowSeconds));
  return count.Step() ? static_cast<int>(count.Int(0)) : 0;
}

ScoreRestore RestoreLoss(Database& db, int64_t player, int64_t recordId, bool ranked,
                         int64_t nowSeconds) {
  ScoreRestore out;
  Statement game = db.Prepare(
      "SELECT CASE WHEN red_id = ?2 THEN red_score_change ELSE black_score_change END "
      "FROM desk_history WHERE record_id = ?1 AND (red_id = ?2 OR black_id = ?2)");
  // A game the player took no part in yields no row and is refused like an unknown one.
  game.Bind(1, recordId).Bind(2, player);
  if (!game.Step()) {
    out.refusal = "没有可恢复的对局";
    return out;
  }
  const int64_t change = game.Int(0);
  // Losses are stored as negatives: -15 passes, while -14, a draw's 0 and any gain are refused.
  if (change > -kLeastRestoredLoss) {
    out.refusal = "本局扣分不足以恢复";
    return out;
  }
  Statement done =
      db.Prepare("SELECT 1 FROM score_restores WHERE player_id = ?1 AND record_id = ?2");
  done.Bind(1, player).Bind(2, recordId);
  if (done.Step()) {
    out.refusal = "本局积分已恢复";
    return out;
  }
  if (RestoresToday(db, player, nowSeconds) >= kDailyRestores) {
    out.refusal = "今日恢复次数已用完";
    return out;
  }
  // Subtracting the negative change raises the score: -20 adds 20.
  db.Prepare(ranked ? "UPDATE players SET r_score = r_score - ?1 WHERE id = ?2"
                    : "UPDATE players SET n_score = n_score - ?1 WHERE id = ?2")
      .Bind(1, change)
      .Bind(2, player)
      .Run();
  db.Prepare(
        "INSERT INTO score_restores (player_id, record_id, day, restored) "
        "VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, player)
      .Bind(2, recordId)
      .Bind(3, DayOf(nowSeconds))
      .Bind(4, -change)
      .Run();
  Statement scores = db.Prepare("SELECT n_score, r_score FROM players WHERE id = ?1");
  scores.Bind(1, player);
  if (scores.Step()) {
    out.nScore = scores.Int(0);
    out.rScore = scores.Int(1);
  }
  // Counted after the insert, so the day's first restore reports 1.
  out.times = RestoresToday(db, player, nowSeconds);
  return out;
}

void AddLoginRestores(Database& db, int64_t player, const JObjectPtr& result) {
  const JObjectPtr today = result["today"]->GetObject();
  if (!today) return;
  const JObjectPtr day = JObject::New();
  day->Add("adTimes", RestoresToday(db, player, NowSeconds()));
  today->Add("OnlineGameOver", day);
}

}  // namespace xq::server
