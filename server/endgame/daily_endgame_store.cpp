/*
 * Reads and writes the per-day puzzle rows and the likes behind the daily endgame. A player's row
 * is loaded as a whole, changed by the caller and saved as a whole; counts, solver lists and ranks
 * are queried afresh from the saved rows, so a change must be saved before they can show it. A row
 * counts as solved exactly when its best_time is not null.
 */
#include "server/endgame/daily_endgame_store.h"

#include <algorithm>

namespace xq::server {

DailyEntry DailyEndGameStore::Entry(int64_t player) {
  Statement read = db_.Prepare(
      "SELECT times, bought, started, best_time FROM daily_endgame_days "
      "WHERE player_id = ?1 AND day = ?2");
  read.Bind(1, player).Bind(2, day_);
  DailyEntry entry;
  // No row yet means an untouched day: zero tries, none bought, nothing started and no best time.
  if (!read.Step()) return entry;
  entry.times = read.Int(0);
  entry.bought = read.Int(1);
  entry.started = read.Int(2) != 0;
  // The text read serves only to tell null from a value, so that an unsolved day does not turn
  // into a best time of 0.
  if (read.OptText(3)) entry.bestTime = read.Int(3);
  return entry;
}

// Overwrites every column of an existing row, so the entry must come from Entry in the same job; a
// freshly built one would wipe tries and the best time.
void DailyEndGameStore::Save(int64_t player, const DailyEntry& entry) {
  Statement write = db_.Prepare(
      "INSERT INTO daily_endgame_days (player_id, day, times, bought, started, best_time) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (player_id, day) DO UPDATE SET "
      "times = excluded.times, bought = excluded.bought, started = excluded.started, "
      "best_time = excluded.best_time");
  write.Bind(1, player).Bind(2, day_).Bind(3, entry.times).Bind(4, entry.bought);
  write.Bind(5, entry.started ? 1 : 0);
  if (entry.bestTime) {
    write.Bind(6, *entry.bestTime);
  } else {
    write.BindNull(6);
  }
  write.Run();
}

// The test on times leaves out players who bought tries but have not started.
int64_t DailyEndGameStore::JoinCount() {
  Statement count =
      db_.Prepare("SELECT COUNT(*) FROM daily_endgame_days WHERE day = ?1 AND times > 0");
  count.Bind(1, day_);
  count.Step();
  return count.Int(0);
}

int64_t DailyEndGameStore::PassCount() {
  Statement count = db_.Prepare(
      "SELECT COUNT(*) FROM daily_endgame_days WHERE day = ?1 AND best_time IS NOT NULL");
  count.Bind(1, day_);
  count.Step();
  return count.Int(0);
}

int64_t DailyEndGameStore::LocalPassCount(const std::string& location) {
  Statement count = db_.Prepare(
      "SELECT COUNT(*) FROM daily_endgame_days d JOIN players p ON p.id = d.player_id "
      "WHERE d.day = ?1 AND d.best_time IS NOT NULL AND p.location = ?2");
  count.Bind(1, day_).Bind(2, location);
  count.Step();
  return count.Int(0);
}

std::vector<DailySolver> DailyEndGameStore::Solvers(int64_t limit) {
  Statement read = db_.Prepare(
      "SELECT player_id, best_time FROM daily_endgame_days WHERE day = ?1 AND "
      "best_time IS NOT NULL ORDER BY best_time, player_id LIMIT ?2");
  read.Bind(1, day_).Bind(2, limit);
  std::vector<DailySolver> solvers;
  while (read.Step()) solvers.push_back({read.Int(0), read.Int(1)});
  return solvers;
}

// Counts the solvers ahead by the same order as Solvers, so the rank matches the list position.
// With times 400, 500 and 500 for players 9, 3 and 8, player 8 has two ahead and ranks 3.
int64_t DailyEndGameStore::RankOf(int64_t player) {
  const std::optional<int64_t> time = Entry(player).bestTime;
  if (!time) return 0;
  Statement ahead = db_.Prepare(
      "SELECT COUNT(*) FROM daily_endgame_days WHERE day = ?1 AND best_time IS NOT NULL AND "
      "(best_time < ?2 OR (best_time = ?2 AND player_id < ?3))");
  ahead.Bind(1, day_).Bind(2, *time).Bind(3, player);
  ahead.Step();
  return ahead.Int(0) + 1;
}

bool AddDailyLike(Database& db, int64_t liker, int64_t liked, int64_t dayNumber) {
  // Looking first turns a repeated like into false instead of a primary key conflict on the
  // insert.
  if (HasDailyLike(db, liker, liked, dayNumber)) return false;
  db.Prepare("INSERT INTO daily_endgame_likes (liker_id, liked_id, day) VALUES (?1, ?2, ?3)")
      .Bind(1, liker)
      .Bind(2, liked)
      .Bind(3, dayNumber)
      .Run();
  return true;
}

bool HasDailyLike(Database& db, int64_t liker, int64_t liked, int64_t dayNumber) {
  Statement find = db.Prepare(
      "SELECT 1 FROM daily_endgame_likes WHERE liker_id = ?1 AND liked_id = ?2 AND day = ?3");
  find.Bind(1, liker).Bind(2, liked).Bind(3, dayNumber);
  return find.Step();
}

int64_t DailyLikeCount(Database& db, int64_t player) {
  Statement count = db.Prepare("SELECT COUNT(*) FROM daily_endgame_likes WHERE liked_id = ?1");
  count.Bind(1, player);
  count.Step();
  return count.Int(0);
}

// Walks the solved days in one pass and depends on the query's order by player and then day.
// Solved days 10, 11, 12 and 15 give runs of 1, 2, 3 and 1, so 3 is kept.
std::map<int64_t, int64_t> LongestSolvedRuns(Database& db) {
  Statement read = db.Prepare(
      "SELECT player_id, day FROM daily_endgame_days WHERE best_time IS NOT NULL "
      "ORDER BY player_id, day");
  std::map<int64_t, int64_t> longest;
  int64_t player = 0, lastDay = 0, run = 0;
  while (read.Step()) {
    const int64_t id = read.Int(0), day = read.Int(1);
    // A change of player restarts the run too, even when the day numbers happen to follow on.
    run = id == player && day == lastDay + 1 ? run + 1 : 1;
    player = id;
    lastDay = day;
    longest[id] = std::max(longest[id], run);
  }
  return longest;
}

}  // namespace xq::server
