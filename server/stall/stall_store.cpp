/*
 * Keeps stalls, their members, desks, likes and untold deletions in SQLite. The reads complete a
 * shared SELECT with their own JOIN or WHERE, and a row reader then picks the values up by
 * position, so a column list and its reader must change together. Deleting a stall only sets a
 * flag and queues a notice per member concerned, which TakeDeletions later hands out and removes.
 * Create, Delete, Join, AddDesk and TakeDeletions run several statements that belong together,
 * which is why they depend on the surrounding transaction.
 */
#include "server/stall/stall_store.h"

namespace xq::server {
namespace {

// StallRows reads these as columns 0 to 5. The owner's name comes from players at read time, so a
// renamed owner shows without touching the stall.
constexpr std::string_view kStallColumns =
    "SELECT stalls.id, stalls.owner_id, players.name, stalls.title, stalls.notice,"
    " stalls.created_at FROM stalls JOIN players ON players.id = stalls.owner_id";

// The order is the one MemberOf reads: the player in 0 to 4, the membership in 5 to 8.
constexpr std::string_view kMemberColumns =
    "SELECT players.id, players.name, players.avatar, players.n_score, players.r_score,"
    " stall_members.duty, stall_members.black, stall_members.speak_ban,"
    " stall_members.last_time FROM stall_members"
    " JOIN players ON players.id = stall_members.player_id";

// DeskOf reads these as 0 to 10, the four clock values last.
constexpr std::string_view kDeskColumns =
    "SELECT id, stall_id, idx, description, passwd, valid_until, coin, total_time, step_time,"
    " count_down, step_add FROM stall_desks";

// The player's location is not selected, so it stays empty here even when the players row has one.
StallMemberRow MemberOf(const Statement& row) {
  StallMemberRow member;
  member.player.id = row.Int(0);
  member.player.name = row.Text(1);
  member.player.avatar = row.Int(2);
  member.player.nScore = row.Int(3);
  member.player.rScore = row.Int(4);
  // The cast checks nothing: the column must hold StallDuty numbers, as Create, Join and SetDuty
  // write them.
  member.duty = static_cast<StallDuty>(row.Int(5));
  member.black = row.Int(6) != 0;
  member.speakBan = row.Int(7) != 0;
  member.lastTime = row.Int(8);
  return member;
}

StallDeskRow DeskOf(const Statement& row) {
  // Values go in by field order, and the inner braces fill the TimeOption from columns 7 to 10.
  // Most fields are integers, so swapping two of them in the struct would still compile but mix up
  // their values.
  return {row.Int(0),  row.Int(1), row.Int(2), row.Text(3),
          row.Text(4), row.Int(5), row.Int(6), {row.Int(7), row.Int(8), row.Int(9), row.Int(10)}};
}

}  // namespace

// The caller must have bound the parameters already, since the first Step starts the query. No
// match gives an empty vector.
std::vector<StallRow> StallStore::StallRows(Statement& rows) {
  std::vector<StallRow> stalls;
  while (rows.Step())
    stalls.push_back(
        {rows.Int(0), rows.Int(1), rows.Text(2), rows.Text(3), rows.Text(4), rows.Int(5)});
  return stalls;
}

// The id is the primary key, so the list holds one row at most. A deleted stall and an unknown id
// both give nullopt.
std::optional<StallRow> StallStore::Stall(int64_t id) {
  Statement rows =
      db_.Prepare(std::string(kStallColumns) + " WHERE stalls.id = ? AND stalls.deleted = 0");
  rows.Bind(1, id);
  std::vector<StallRow> found = StallRows(rows);
  return found.empty() ? std::nullopt : std::optional<StallRow>(std::move(found.front()));
}

std::vector<StallRow> StallStore::LiveStalls() {
  Statement rows =
      db_.Prepare(std::string(kStallColumns) + " WHERE stalls.deleted = 0 ORDER BY stalls.id");
  return StallRows(rows);
}

// The extra JOIN can be appended because the shared text ends inside its FROM clause. The member
// table's key is (stall_id, player_id), so a stall cannot appear twice, and ids grow with each
// insert, which makes id order the order of creation.
std::vector<StallRow> StallStore::JoinedStalls(int64_t player) {
  Statement rows = db_.Prepare(
      std::string(kStallColumns) +
      " JOIN stall_members ON stall_members.stall_id = stalls.id"
      " WHERE stall_members.player_id = ? AND stall_members.black = 0 AND stalls.deleted = 0"
      " ORDER BY stalls.id");
  rows.Bind(1, player);
  return StallRows(rows);
}

// Deleted stalls count too: an owner who created three and deleted two still gets 3.
int64_t StallStore::CreatedCount(int64_t owner) {
  Statement row = db_.Prepare("SELECT COUNT(*) FROM stalls WHERE owner_id = ?");
  row.Bind(1, owner);
  // COUNT(*) without grouping gives exactly one row, even for an owner with no stalls, so the
  // result of Step needs no check.
  row.Step();
  return row.Int(0);
}

StallRow StallStore::Create(int64_t owner, const std::string& title, const std::string& notice,
                            int64_t now) {
  db_.Prepare("INSERT INTO stalls (owner_id, title, notice, created_at) VALUES (?, ?, ?, ?)")
      .Bind(1, owner)
      .Bind(2, title)
      .Bind(3, notice)
      .Bind(4, now)
      .Run();
  // Must be read before the next insert: stall_members has row ids of its own, so adding the
  // Master would replace the last insert id.
  const int64_t id = db_.LastInsertId();
  db_.Prepare(
         "INSERT INTO stall_members (stall_id, player_id, duty, last_time) VALUES (?, ?, ?, ?)")
      .Bind(1, id)
      .Bind(2, owner)
      .Bind(3, static_cast<int64_t>(StallDuty::Master))
      .Bind(4, now)
      .Run();
  // Reading the row back supplies the owner's name. It is found because `deleted` defaults to 0
  // and the foreign key guarantees the owner's players row.
  return *Stall(id);
}

void StallStore::Delete(int64_t stall) {
  db_.Prepare("UPDATE stalls SET deleted = 1 WHERE id = ?").Bind(1, stall).Run();
  // With a Master, a Member and a black-listed Member, only the second gets a notice. OR IGNORE
  // keeps a notice that is still waiting from failing the insert on its primary key.
  db_.Prepare(
         "INSERT OR IGNORE INTO stall_deletions (player_id, stall_id) SELECT player_id, stall_id"
         " FROM stall_members WHERE stall_id = ?1 AND black = 0 AND duty != ?2")
      .Bind(1, stall)
      .Bind(2, static_cast<int64_t>(StallDuty::Master))
      .Run();
}

std::vector<int64_t> StallStore::TakeDeletions(int64_t player) {
  std::vector<int64_t> stalls;
  Statement rows =
      db_.Prepare("SELECT stall_id FROM stall_deletions WHERE player_id = ? ORDER BY stall_id");
  rows.Bind(1, player);
  while (rows.Step()) stalls.push_back(rows.Int(0));
  // Runs after the loop has collected every id, as the rows are gone afterwards. If the caller
  // rolls back, the notices are there again for the next call.
  db_.Prepare("DELETE FROM stall_deletions WHERE player_id = ?").Bind(1, player).Run();
  return stalls;
}

// An id without a row changes nothing and raises no error; the same holds for the other UPDATE
// calls below.
void StallStore::SetTitleAndNotice(int64_t stall, const std::string& title,
                                   const std::string& notice) {
  db_.Prepare("UPDATE stalls SET title = ?, notice = ? WHERE id = ?")
      .Bind(1, title)
      .Bind(2, notice)
      .Bind(3, stall)
      .Run();
}

// Black-listed members are returned as well, and the stall may be deleted; the caller has to look
// at `black` itself.
std::optional<StallMemberRow> StallStore::Member(int64_t stall, int64_t player) {
  Statement row = db_.Prepare(std::string(kMemberColumns) +
                              " WHERE stall_members.stall_id = ? AND stall_members.player_id = ?");
  row.Bind(1, stall);
  row.Bind(2, player);
  return row.Step() ? std::optional<StallMemberRow>(MemberOf(row)) : std::nullopt;
}

std::vector<StallMemberRow> StallStore::Members(int64_t stall) {
  // Sorts by the duty numbers: Master (10), then Managers (9), then Members (1), with equal ranks
  // by player id. Black-listed members are in the list.
  Statement rows = db_.Prepare(std::string(kMemberColumns) +
                               " WHERE stall_members.stall_id = ? ORDER BY stall_members.duty "
                               "DESC, players.id");
  rows.Bind(1, stall);
  std::vector<StallMemberRow> members;
  while (rows.Step()) members.push_back(MemberOf(rows));
  return members;
}

// An existing row is left as it is, so a Manager who joins again stays a Manager and a
// black-listed player stays black-listed. OR IGNORE does not cover foreign keys: an unknown stall
// or player still throws.
void StallStore::Join(int64_t stall, int64_t player, int64_t now) {
  db_.Prepare(
         "INSERT OR IGNORE INTO stall_members (stall_id, player_id, duty, last_time)"
         " VALUES (?, ?, ?, ?)")
      .Bind(1, stall)
      .Bind(2, player)
      .Bind(3, static_cast<int64_t>(StallDuty::Member))
      .Bind(4, now)
      .Run();
  // Needed for those who were members before, whose ignored insert left the old last_time in
  // place.
  Touch(stall, player, now);
}

void StallStore::Touch(int64_t stall, int64_t player, int64_t now) {
  SetMemberColumn(stall, player, "last_time", now);
}

// Changes the member row only; the stall's owner_id stays as it was.
void StallStore::SetDuty(int64_t stall, int64_t player, StallDuty duty) {
  SetMemberColumn(stall, player, "duty", static_cast<int64_t>(duty));
}

void StallStore::SetSpeakBan(int64_t stall, int64_t player, bool banned) {
  SetMemberColumn(stall, player, "speak_ban", banned ? 1 : 0);
}

// The row is kept with a flag, not removed, so the ban outlasts a later Join.
void StallStore::SetBlack(int64_t stall, int64_t player, bool black) {
  SetMemberColumn(stall, player, "black", black ? 1 : 0);
}

void StallStore::SetMemberColumn(int64_t stall, int64_t player, std::string_view column,
                                 int64_t value) {
  // The column name is pasted in because SQL parameters can stand for values but not for names.
  // Without a member row nothing is updated, and none is created.
  db_.Prepare("UPDATE stall_members SET " + std::string(column) +
              " = ? WHERE stall_id = ? AND player_id = ?")
      .Bind(1, value)
      .Bind(2, stall)
      .Bind(3, player)
      .Run();
}

bool StallStore::Liked(int64_t stall, int64_t player) {
  Statement row = db_.Prepare("SELECT 1 FROM stall_likes WHERE stall_id = ? AND player_id = ?");
  row.Bind(1, stall);
  row.Bind(2, player);
  return row.Step();
}

void StallStore::SetLiked(int64_t stall, int64_t player, bool liked) {
  // Both statements take the stall first and the player second, so one set of binds serves either.
  // Repeating a like or removing a missing one changes nothing.
  db_.Prepare(liked ? "INSERT OR IGNORE INTO stall_likes (stall_id, player_id) VALUES (?, ?)"
                    : "DELETE FROM stall_likes WHERE stall_id = ? AND player_id = ?")
      .Bind(1, stall)
      .Bind(2, player)
      .Run();
}

// Desks past their valid_until are included.
std::vector<StallDeskRow> StallStore::Desks(int64_t stall) {
  Statement rows = db_.Prepare(std::string(kDeskColumns) + " WHERE stall_id = ? ORDER BY idx");
  rows.Bind(1, stall);
  std::vector<StallDeskRow> desks;
  while (rows.Step()) desks.push_back(DeskOf(rows));
  return desks;
}

std::optional<StallDeskRow> StallStore::Desk(int64_t desk) {
  Statement row = db_.Prepare(std::string(kDeskColumns) + " WHERE id = ?");
  row.Bind(1, desk);
  return row.Step() ? std::optional<StallDeskRow>(DeskOf(row)) : std::nullopt;
}

StallDeskRow StallStore::AddDesk(int64_t stall, int64_t validUntil, const TimeOption& clock) {
  // The new desk's idx is the count plus one: three desks give 4. This relies on desks never being
  // removed; with 1 and 3 left, the next would be 3 again.
  Statement count = db_.Prepare("SELECT COUNT(*) FROM stall_desks WHERE stall_id = ?");
  count.Bind(1, stall);
  count.Step();
  // The columns left out take the table's defaults: no description, no password and a coin of 0.
  db_.Prepare(
         "INSERT INTO stall_desks (stall_id, idx, valid_until, total_time, step_time,"
         " count_down, step_add) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .Bind(1, stall)
      .Bind(2, count.Int(0) + 1)
      .Bind(3, validUntil)
      .Bind(4, clock.totalTime)
      .Bind(5, clock.stepTime)
      .Bind(6, clock.countDown)
      .Bind(7, clock.stepAdd)
      .Run();
  return *Desk(db_.LastInsertId());
}

void StallStore::ClearDescriptions(int64_t stall) {
  db_.Prepare("UPDATE stall_desks SET description = '' WHERE stall_id = ?").Bind(1, stall).Run();
}

void StallStore::SetDescription(int64_t desk, const std::string& desc) {
  db_.Prepare("UPDATE stall_desks SET description = ? WHERE id = ?")
      .Bind(1, desc)
      .Bind(2, desk)
      .Run();
}

void StallStore::SetPasswd(int64_t desk, const std::string& passwd) {
  db_.Prepare("UPDATE stall_desks SET passwd = ? WHERE id = ?").Bind(1, passwd).Bind(2, desk).Run();
}

void StallStore::SetCoin(int64_t desk, int64_t coin) {
  db_.Prepare("UPDATE stall_desks SET coin = ? WHERE id = ?").Bind(1, coin).Bind(2, desk).Run();
}

// step_add is not among the values set, so it keeps what AddDesk stored.
void StallStore::SetClock(int64_t desk, int64_t totalTime, int64_t stepTime, int64_t countDown) {
  db_.Prepare("UPDATE stall_desks SET total_time = ?, step_time = ?, count_down = ? WHERE id = ?")
      .Bind(1, totalTime)
      .Bind(2, stepTime)
      .Bind(3, countDown)
      .Bind(4, desk)
      .Run();
}

}  // namespace xq::server
