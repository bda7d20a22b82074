#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace xq::server {

// One player's daily puzzle on one day.
struct DailyEntry {
  int64_t times = 0;   // tries used
  int64_t bought = 0;  // tries bought beside the free ones
  bool started = false;
  std::optional<int64_t> bestTime;  // 100-ns ticks of the fastest solution
};

struct DailySolver {
  int64_t player = 0;
  int64_t time = 0;
};

// The daily puzzle tables of one UTC+8 day. Each call runs inside the caller's transaction,
// on the writer thread.
class DailyEndGameStore {
 public:
  DailyEndGameStore(Database& db, int64_t dayNumber) : db_(db), day_(dayNumber) {}

  DailyEntry Entry(int64_t player);
  void Save(int64_t player, const DailyEntry& entry);
  // Players who tried the day's puzzle, and those who solved it.
  int64_t JoinCount();
  int64_t PassCount();
  // Solvers whose stored location is `location`.
  int64_t LocalPassCount(const std::string& location);
  // The solvers, fastest first (ties: the lower player id), at most `limit`.
  std::vector<DailySolver> Solvers(int64_t limit);
  // The player's place among the solvers from 1; 0 when not solved.
  int64_t RankOf(int64_t player);

 private:
  Database& db_;
  int64_t day_;
};

// Likes: a liker likes a player at most once a day; the count is over all days.
bool AddDailyLike(Database& db, int64_t liker, int64_t liked, int64_t dayNumber);
bool HasDailyLike(Database& db, int64_t liker, int64_t liked, int64_t dayNumber);
int64_t DailyLikeCount(Database& db, int64_t player);

// Each solver's longest run of consecutive solved days.
std::map<int64_t, int64_t> LongestSolvedRuns(Database& db);

}  // namespace xq::server
