#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/game/game_clock.h"
#include "server/store/database.h"
#include "server/store/player_store.h"

namespace xq::server {

// A member's rank in a stall, the client's `StallDuty` numbers.
enum class StallDuty { Member = 1, Manager = 9, Master = 10 };

struct StallRow {
  int64_t id = 0;
  int64_t owner = 0;
  std::string ownerName;
  std::string title;
  std::string notice;
  int64_t createTime = 0;
};

struct StallDeskRow {
  int64_t id = 0;
  int64_t stallId = 0;
  int64_t index = 0;
  std::string desc;
  std::string passwd;
  int64_t validUntil = 0;
  int64_t coin = 0;
  TimeOption clock;
};

struct StallMemberRow {
  PlayerRow player;
  StallDuty duty = StallDuty::Member;
  bool black = false;
  bool speakBan = false;
  int64_t lastTime = 0;
};

// The stall tables. Each call runs inside the caller's transaction, on the writer thread.
class StallStore {
 public:
  explicit StallStore(Database& db) : db_(db) {}
  Database& Db() { return db_; }

  // A stall that is not deleted.
  std::optional<StallRow> Stall(int64_t id);
  std::vector<StallRow> LiveStalls();
  // The live stalls the player belongs to and is not black-listed from, oldest first.
  std::vector<StallRow> JoinedStalls(int64_t player);
  int64_t CreatedCount(int64_t owner);
  StallRow Create(int64_t owner, const std::string& title, const std::string& notice, int64_t now);
  // Marks it deleted; every other member not black-listed is told at his next listing.
  void Delete(int64_t stall);
  // The deletions the player was not told of yet, which are forgotten now.
  std::vector<int64_t> TakeDeletions(int64_t player);
  void SetTitleAndNotice(int64_t stall, const std::string& title, const std::string& notice);

  std::optional<StallMemberRow> Member(int64_t stall, int64_t player);
  std::vector<StallMemberRow> Members(int64_t stall);
  // Makes the player a member (when he is not one) and marks him present now.
  void Join(int64_t stall, int64_t player, int64_t now);
  void Touch(int64_t stall, int64_t player, int64_t now);
  void SetDuty(int64_t stall, int64_t player, StallDuty duty);
  void SetSpeakBan(int64_t stall, int64_t player, bool banned);
  void SetBlack(int64_t stall, int64_t player, bool black);

  bool Liked(int64_t stall, int64_t player);
  void SetLiked(int64_t stall, int64_t player, bool liked);

  std::vector<StallDeskRow> Desks(int64_t stall);
  std::optional<StallDeskRow> Desk(int64_t desk);
  StallDeskRow AddDesk(int64_t stall, int64_t validUntil, const TimeOption& clock);
  void ClearDescriptions(int64_t stall);
  void SetDescription(int64_t desk, const std::string& desc);
  void SetPasswd(int64_t desk, const std::string& passwd);
  void SetCoin(int64_t desk, int64_t coin);
  void SetClock(int64_t desk, int64_t totalTime, int64_t stepTime, int64_t countDown);

 private:
  std::vector<StallRow> StallRows(Statement& rows);
  // `column` is one of the member table's own names, never outside input.
  void SetMemberColumn(int64_t stall, int64_t player, std::string_view column, int64_t value);

  Database& db_;
};

}  // namespace xq::server
