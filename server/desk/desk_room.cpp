/*
 * Runs the desks in memory: requests, link events and a periodic tick change them, while database
 * work goes to the store writer and its results are posted back to the executor. SeatPlayer pairs
 * players up; two ready seats lead through StartGame and BeginGame to NextTurn, and moves then
 * pass through PlayMove until Finish. A store job leaves a gap in which desks can change, so
 * callbacks that touch desks look them up again. Finish reads both seats, so it has to come before
 * Unseat, which may delete the desk.
 */
#include "server/desk/desk_room.h"

#include <boost/asio/post.hpp>
#include <chrono>
#include <vector>

#include "server/desk/score_restore.h"
#include "server/net/frame_codec.h"
#include "server/net/server_log.h"

namespace xq::server {
namespace {

namespace net = boost::asio;

// Also how finely deadlines are kept: a ready, robot or step limit is noticed at the first tick
// after it passes.
constexpr std::chrono::milliseconds kTickPeriod{20};
constexpr int64_t kLastPreset = 13;
// The largest 16-bit value. Moves start at 1, since 0 is what a search returns when it has no
// move.
constexpr int64_t kLargestMove = 65535;
// A robot answer is awaited for its step limit less this, so the robot never runs out of time.
constexpr int64_t kRobotAnswerMarginMs = 1000;

constexpr std::string_view kNotSeated = "你不在牌桌上";
constexpr std::string_view kNotPlaying = "对局未开始";
constexpr std::string_view kPlaying = "对局进行中";
constexpr std::string_view kNotYourTurn = "还没轮到你走棋";
constexpr std::string_view kIllegalMove = "着法不合法";
constexpr std::string_view kTimedOut = "已超时";
constexpr std::string_view kCoinsOutOfField = "金币不符合该场次要求";
constexpr std::string_view kNothingAsked = "没有待回应的请求";
constexpr std::string_view kAlreadyAsked = "已有待回应的请求";
constexpr std::string_view kNothingToUndo = "没有可悔的棋";
constexpr std::string_view kAtStallDesk = "你在棋摊桌上";

JObjectPtr Empty() {
  return JObject::New();
}

// Field "index" of `fields`, else a bad parameter.
int FieldIndex(const Params& params, int64_t fields) {
  // Checked as 64 bits before the cast, so a huge number cannot wrap into a valid index.
  const int64_t field = params.Long("index");
  if (field < 0 || field >= fields) throw ParamError("index");
  return static_cast<int>(field);
}

// Moves a side has made when `plies` were played from the start (red moves first).
int MovesOf(int side, size_t plies) {
  // After 5 plies red has made (5 + 1) / 2 = 3 moves and black 5 / 2 = 2.
  return static_cast<int>(side == 0 ? (plies + 1) / 2 : plies / 2);
}

}  // namespace

// A positive readyTimeout setting overrides the table's countdown; otherwise the table's seconds
// are turned into milliseconds, so 30 becomes 30000.
DeskRoom::DeskRoom(ConnectionHub& hub, StoreWriter& store, net::any_io_executor executor,
                   DeskRules rules, const ItemRules& items, const ServerSettings& settings,
                   MonotonicMs now)
    : hub_(hub),
      store_(store),
      executor_(executor),
      rules_(std::move(rules)),
      items_(items),
      settings_(settings),
      now_(std::move(now)),
      readyTimeoutMs_(settings.readyTimeout.count() > 0
                          ? settings.readyTimeout.count()
                          : int64_t{rules_.readyCountDownSeconds} * 1000),
      tick_(executor) {}

// The handlers capture this room, so it must outlive any call made through the tables. Draw and
// undo share one pair of methods and differ only in the offer kind passed along.
void DeskRoom::AddHandlers(Services& services) {
  HandlerTable& desk = services.Service("Desk");
  desk.Add("Join", [this](const Call& c) { Join(c); });
  desk.Add("ChangeDesk", [this](const Call& c) { ChangeDesk(c); });
  desk.Add("GetPlayerCount", [this](const Call& c) { GetPlayerCount(c); });
  desk.Add("GetList", [this](const Call& c) { GetList(c); });
  desk.Add("EnterWatch", [this](const Call& c) { EnterWatch(c); });
  desk.Add("LeaveWatch", [this](const Call& c) { LeaveWatch(c); });
  desk.Add("ChangeDeskCoin", [this](const Call& c) { ChangeDeskCoin(c); });
  desk.Add("AddScoreByAd", [this](const Call& c) { AddScoreByAd(c); });
  desk.Add("ChangeReady", [this](const Call& c) { ChangeReady(c); });
  desk.Add("Leave", [this](const Call& c) { Leave(c); });
  desk.Add("SendChatPreset", [this](const Call& c) { SendChatPreset(c); });
  desk.Add("Resume", [this](const Call& c) { Resume(c); });
  HandlerTable& game = services.Service("Game");
  game.Add("AddMove", [this](const Call& c) { AddMove(c); });
  game.Add("GiveUp", [this](const Call& c) { GiveUp(c); });
  game.Add("RequestDraw", [this](const Call& c) { RequestOffer(c, Offer::Kind::Draw); });
  game.Add("RequestUndo", [this](const Call& c) { RequestOffer(c, Offer::Kind::Undo); });
  game.Add("ConfirmDraw", [this](const Call& c) { ConfirmOffer(c, Offer::Kind::Draw); });
  game.Add("ConfirmUndo", [this](const Call& c) { ConfirmOffer(c, Offer::Kind::Undo); });
}

void DeskRoom::StartTicking() {
  ticking_ = true;
  ScheduleTick();
}

// Both steps are needed: cancel() cannot recall a wait that has already completed and is queued
// without an error, so that handler has to see ticking_ false.
void DeskRoom::StopTicking() {
  ticking_ = false;
  tick_.cancel();
}

int64_t DeskRoom::DeskOf(int64_t player) const {
  const auto found = deskOf_.find(player);
  return found == deskOf_.end() ? -1 : found->second;
}

// The next wait is set only after Tick() returns, so ticks never overlap; a slow tick delays the
// next one instead of piling up.
void DeskRoom::ScheduleTick() {
  tick_.expires_after(kTickPeriod);
  tick_.async_wait([this](boost::system::error_code ec) {
    if (ec || !ticking_) return;
    Tick();
    ScheduleTick();
  });
}

// Runs `job` on the store writer and hands its value to `then` on the room's executor. `job` must
// therefore work on copies of desk data, never on a Desk, while `then` may touch the room. By the
// time `then` runs, the desk or player it was started for may be gone.
template <class T>
void DeskRoom::InStore(std::function<T(Database&)> job, std::function<void(T)> then) {
  store_.Post(
      [job = std::move(job), then = std::move(then), executor = executor_](Database& db) {
        T value = job(db);
        net::post(executor, [then, value = std::move(value)]() mutable { then(std::move(value)); });
      },
      [](const std::string& error) { LogError("desk store job failed: " + error); });
}

// A robot has no link, so callers can push to a seat without asking who sits there.
void DeskRoom::Push(const Seat& seat, std::string_view action, const JObjectPtr& params) {
  if (!seat.robot) hub_.Push(seat.Id(), PushText(action, params));
}

void DeskRoom::PushOther(const Desk& desk, int seat, std::string_view action,
                         const JObjectPtr& params) {
  if (desk.seats[1 - seat]) Push(*desk.seats[1 - seat], action, params);
}

// deskOf_ holds human players only; robots are tracked in seatedRobots_. Its entries and desks_
// must change together, because at() throws on a desk id that is no longer there. The pointer
// returned is good only until an Unseat, which may delete the desk.
DeskRoom::Place DeskRoom::PlaceOf(int64_t player) {
  const auto found = deskOf_.find(player);
  if (found == deskOf_.end()) return {};
  Desk& desk = *desks_.at(found->second);
  return {&desk, desk.SeatOf(player)};
}

// On false the reply has already been sent, so the caller just returns.
bool DeskRoom::OutOfGame(const Place& place, const Reply& reply) {
  if (!place.desk) {
    reply.Error(std::string(kNotSeated));
    return false;
  }
  if (place.desk->state == DeskState::Playing) {
    reply.Error(std::string(kPlaying));
    return false;
  }
  return true;
}

// Sent to the seats, not to the other watchers. The count is taken as it stands, so the set must
// be changed before this call.
void DeskRoom::PushWatcherCount(const Desk& desk, int64_t watcher, std::string_view action) {
  JObjectPtr params = JObject::New();
  params->Add("count", static_cast<int64_t>(desk.watchers.size()));
  params->Add("watcher", watcher);
  for (const auto& seat : desk.seats) {
    if (seat) Push(*seat, action, params);
  }
}

// Loads the player's profile afresh, so coins are judged by what the database holds now and not by
// an older copy in a seat. The commit keeps whatever Seat() writes on the way.
void DeskRoom::WithSeatProfile(int64_t player, std::function<void(SeatProfile)> then) {
  InStore<SeatProfile>(
      [player, &items = items_](Database& db) {
        Transaction transaction(db);
        SeatProfile profile = DeskStore(db, items).Seat(player);
        transaction.Commit();
        return profile;
      },
      std::move(then));
}

// With `playing` false a seat in any state will do. An empty result means that the error reply has
// gone out.
std::optional<DeskRoom::Place> DeskRoom::Seated(const Call& call, bool playing) {
  const Place place = PlaceOf(*call.player);
  if (!place.desk) {
    call.reply.Error(std::string(kNotSeated));
    return std::nullopt;
  }
  if (playing && place.desk->state != DeskState::Playing) {
    call.reply.Error(std::string(kNotPlaying));
    return std::nullopt;
  }
  return place;
}

// ---- seats ----

void DeskRoom::GetPlayerCount(const Call& call) {
  // Counts seated humans, so a desk with a human and a robot adds 1.
  std::map<DeskMode, int64_t> people;
  for (const auto& [id, desk] : desks_) {
    for (const auto& seat : desk->seats) {
      if (seat && !seat->robot) ++people[desk->mode];
    }
  }
  JObjectPtr counts = JObject::New();
  // people[mode] creates a missing entry as 0, so all four modes are reported even with no desks
  // at all. Players at stall desks are counted above but not reported.
  for (DeskMode mode : {DeskMode::Rank, DeskMode::Normal5, DeskMode::Normal10, DeskMode::Normal20})
    counts->Add(std::to_string(static_cast<int>(mode)), people[mode]);
  call.reply.Result(counts);
}

void DeskRoom::GetList(const Call& call) {
  constexpr std::size_t kListLength = 50;
  std::optional<DeskMode> mode;
  // No mode lists the games of every mode; a number that is not a mode is a bad parameter.
  if (const std::optional<int64_t> number = call.params.OptLong("mode")) {
    mode = DeskRules::ModeOf(*number);
    if (!mode) throw ParamError("mode");
  }
  const JArrayPtr list = JArray::New();
  for (const auto& [id, desk] : desks_) {
    if (static_cast<std::size_t>(list->Count()) >= kListLength) break;
    if (desk->state == DeskState::Playing && !desk->stall && (!mode || desk->mode == *mode))
      list->Add(desk->ListEntry(now_()));
  }
  call.reply.Result(list);
}

void DeskRoom::EnterWatch(const Call& call) {
  const int64_t player = *call.player;
  const auto found = desks_.find(call.params.Long("deskid"));
  if (found == desks_.end() || found->second->state != DeskState::Playing)
    return call.reply.Error(std::string(kNotPlaying));
  // A seated player cannot watch, whatever the state of his own desk.
  if (PlaceOf(player).desk) return call.reply.Error(std::string(kPlaying));
  // Leaves the desk watched before, since watching_ holds one desk for a player. It stands in both
  // directions, the desk's watchers and watching_, and both are set here and cleared in
  // StopWatching.
  StopWatching(player);
  Desk& desk = *found->second;
  desk.watchers.insert(player);
  watching_[player] = desk.id;
  // A watcher sees the desk from seat 0, so the one who sat first appears as "myPlayer".
  call.reply.Result(desk.View(0, now_()));
  PushWatcherCount(desk, player, "Desk.OnWatcherEnter");
}

// Succeeds also for a player who watches nothing.
void DeskRoom::LeaveWatch(const Call& call) {
  StopWatching(*call.player);
  call.reply.Result(Empty());
}

void DeskRoom::StopWatching(int64_t player) {
  const auto watched = watching_.find(player);
  if (watched == watching_.end()) return;
  const auto found = desks_.find(watched->second);
  // Erased before the desk is checked: a desk can be deleted while it still has watchers, and
  // their entries must go all the same.
  watching_.erase(watched);
  if (found == desks_.end()) return;
  Desk& desk = *found->second;
  desk.watchers.erase(player);
  PushWatcherCount(desk, player, "Desk.OnWatcherLeave");
}

void DeskRoom::Join(const Call& call) {
  const std::optional<DeskMode> mode = DeskRules::ModeOf(call.params.Long("mode"));
  if (!mode) throw ParamError("mode");
  // Rank has the single field 0; the other modes take an index into the table's fields.
  const int field = FieldIndex(
      call.params, *mode == DeskMode::Rank ? 1 : static_cast<int64_t>(rules_.fields.size()));
  const int64_t player = *call.player;
  StopWatching(player);
  // Joining again from a desk without a running game gives that seat up first, before the profile
  // is loaded.
  if (const Place place = PlaceOf(player); place.desk) {
    if (place.desk->stall) return call.reply.Error(std::string(kAtStallDesk));
    if (place.desk->state == DeskState::Playing) return call.reply.Error(std::string(kPlaying));
    Unseat(*place.desk, place.seat);
  }
  WithSeatProfile(player,
                  [this, player, mode = *mode, field, reply = call.reply](SeatProfile profile) {
                    SeatPlayer(player, mode, field, std::move(profile), reply);
                  });
}

void DeskRoom::ChangeDesk(const Call& call) {
  const int64_t player = *call.player;
  const Place place = PlaceOf(player);
  // Checked here and again in the callback, because a game may start or the seat may be lost while
  // the profile loads.
  if (!OutOfGame(place, call.reply)) return;
  if (place.desk->stall) return call.reply.Error(std::string(kAtStallDesk));
  const DeskMode mode = place.desk->mode;
  const int field = mode == DeskMode::Rank
                        ? 0
                        : FieldIndex(call.params, static_cast<int64_t>(rules_.fields.size()));
  WithSeatProfile(player, [this, player, mode, field, reply = call.reply](SeatProfile profile) {
    const Place now = PlaceOf(player);
    if (!OutOfGame(now, reply)) return;
    // Tested before Unseat, so a player whose coins do not fit the new field keeps his present
    // seat.
    if (!rules_.Admits(mode, field, profile.coins))
      return reply.Error(std::string(kCoinsOutOfField));
    // The id is read before Unseat can delete the desk. SeatPlayer then skips that desk, or the
    // player could be put straight back opposite the one he left.
    const int64_t left = now.desk->id;
    Unseat(*now.desk, now.seat);
    SeatPlayer(player, mode, field, std::move(profile), reply, left);
  });
}

void DeskRoom::ChangeDeskCoin(const Call& call) {
  const int64_t player = *call.player;
  const Place place = PlaceOf(player);
  if (!OutOfGame(place, call.reply)) return;
  const DeskMode mode = place.desk->mode;
  const int field = FieldIndex(call.params, static_cast<int64_t>(rules_.fields.size()));
  // Only answers whether the player's coins fit the field; neither the seat nor the desk changes
  // here.
  WithSeatProfile(player, [this, mode, field, reply = call.reply](SeatProfile profile) {
    if (!rules_.Admits(mode, field, profile.coins))
      return reply.Error(std::string(kCoinsOutOfField));
    reply.Result(Empty());
  });
}

void DeskRoom::AddScoreByAd(const Call& call) {
  const int64_t player = *call.player;
  const Place place = PlaceOf(player);
  if (!OutOfGame(place, call.reply)) return;
  // The id of the desk's latest game, taken now because the store job must not look at the desk.
  const int64_t record = place.desk->recordId;
  const bool ranked = place.desk->mode == DeskMode::Rank;
  // Wall-clock seconds since the epoch, unlike now_, which is monotonic.
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  InStore<ScoreRestore>(
      [player, record, ranked, now](Database& db) {
        Transaction transaction(db);
        ScoreRestore restore = RestoreLoss(db, player, record, ranked, now);
        // Commits only when nothing was refused; the refusal's text becomes the error reply below.
        if (restore.refusal.empty()) transaction.Commit();
        return restore;
      },
      [reply = call.reply](ScoreRestore restore) {
        if (!restore.refusal.empty()) return reply.Error(restore.refusal);
        const JObjectPtr result = JObject::New();
        result->Add("nScore", restore.nScore);
        result->Add("rScore", restore.rScore);
        result->Add("times", restore.times);
        reply.Result(result);
      });
}

// Puts the player opposite someone who waits in the same mode and field, or alone at a new desk.
// Admission is checked here for Join as well, which does not do it itself.
void DeskRoom::SeatPlayer(int64_t player, DeskMode mode, int field, SeatProfile profile,
                          const Reply& reply, int64_t avoidDesk) {
  if (!rules_.Admits(mode, field, profile.coins)) return reply.Error(std::string(kCoinsOutOfField));
  // Two quick Joins can both find the player unseated and both load a profile; the second to come
  // back stops here instead of taking a second seat.
  if (PlaceOf(player).desk) return reply.Error(std::string(kPlaying));
  Desk* desk = nullptr;
  for (auto& [id, candidate] : desks_) {
    // A match has one human waiting in seat 0, where Unseat moves whoever stays. A desk with
    // `starting` set is left out, as its StartGame job has not come back yet.
    if (candidate->id != avoidDesk && candidate->mode == mode && candidate->field == field &&
        candidate->state != DeskState::Playing && !candidate->starting &&
        candidate->SeatCount() == 1 && !candidate->seats[0]->robot) {
      desk = candidate.get();
      break;
    }
  }
  if (!desk) {
    auto fresh = std::make_unique<Desk>();
    fresh->id = ++lastDeskId_;
    fresh->mode = mode;
    fresh->field = field;
    desk = fresh.get();
    desks_[fresh->id] = std::move(fresh);
  }
  // The new Seat starts not ready and online. The resets below clear what an earlier pair left, so
  // the newcomer's view shows no old game and the first to sit begins as red.
  const int seat = desk->seats[0] ? 1 : 0;
  desk->seats[seat] = Seat{std::move(profile)};
  deskOf_[player] = desk->id;
  desk->gamesPlayed = 0;
  desk->state = DeskState::Prepare;
  desk->game.reset();
  AssignSides(*desk);
  const int64_t now = now_();
  reply.Result(desk->View(seat, now));
  if (desk->SeatCount() == 2) {
    // A human has come, so the robot that was due is called off.
    desk->robotAtMs = -1;
    PushOther(*desk, seat, "Desk.OnPlayerJoin", [&] {
      const JObjectPtr params = JObject::New();
      params->Add("player", desk->SeatJson(seat, now));
      return params;
    }());
    ArmReadyDeadlines(*desk);
  } else {
    // The first tick at or after this time asks for a robot.
    desk->robotAtMs = now + settings_.robotWait.count();
  }
}

// Seats a player at the stall's desk, which is created on first use, and returns the seat. A
// player already there gets his present seat back; a full desk gives -1. The terms passed count
// only when the desk is created; later ones go through SetStallTerms. Expects a player who sits at
// no other desk, because deskOf_ is simply overwritten. No robot or ready deadline is set.
int DeskRoom::SeatAtStallDesk(int64_t deskId, const StallTerms& terms, SeatProfile profile) {
  std::unique_ptr<Desk>& slot = desks_[deskId];
  if (!slot) {
    slot = std::make_unique<Desk>();
    slot->id = deskId;
    slot->mode = DeskMode::Stall;
    slot->stall = terms;
  }
  Desk& desk = *slot;
  const int64_t player = profile.player.id;
  if (const int seat = desk.SeatOf(player); seat >= 0) return seat;
  const int seat = !desk.seats[0] ? 0 : !desk.seats[1] ? 1 : -1;
  if (seat < 0) return -1;
  StopWatching(player);
  desk.seats[seat] = Seat{std::move(profile)};
  deskOf_[player] = deskId;
  desk.gamesPlayed = 0;
  AssignSides(desk);
  if (desk.SeatCount() == 2) {
    const JObjectPtr params = JObject::New();
    params->Add("player", desk.SeatJson(seat, now_()));
    PushOther(desk, seat, "Desk.OnPlayerJoin", params);
  }
  return seat;
}

// Does nothing for a player who is not at a stall desk. Leaving a running game loses it: when side
// 0 leaves, the winner is 1 and the leaver 0.
void DeskRoom::LeaveStallDesk(int64_t player) {
  const Place place = PlaceOf(player);
  if (!place.desk || !place.desk->stall) return;
  Desk& desk = *place.desk;
  if (desk.state == DeskState::Playing) {
    const int side = desk.seats[place.seat]->side;
    Finish(desk, {GameResult::Leave, 1 - side}, side);
  }
  Unseat(desk, place.seat);
}

// A running game keeps the clock it was built with, while Finish reads the stake when the game
// ends.
void DeskRoom::SetStallTerms(int64_t deskId, const StallTerms& terms) {
  const auto found = desks_.find(deskId);
  if (found != desks_.end() && found->second->stall) found->second->stall = terms;
}

// The pointer is not to be kept: the desk is deleted when its last player leaves.
const Desk* DeskRoom::FindDesk(int64_t deskId) const {
  const auto found = desks_.find(deskId);
  return found == desks_.end() ? nullptr : found->second.get();
}

void DeskRoom::SeatRobot(int64_t deskId) {
  // Cleared before the job is posted, or each tick until the answer comes would ask for another
  // robot.
  desks_.at(deskId)->robotAtMs = -1;
  InStore<SeatProfile>(
      [busy = seatedRobots_, &items = items_](Database& db) {
        Transaction transaction(db);
        SeatProfile profile = DeskStore(db, items).Robot(busy);
        transaction.Commit();
        return profile;
      },
      [this, deskId](SeatProfile profile) {
        const auto found = desks_.find(deskId);
        if (found == desks_.end()) return;
        Desk& desk = *found->second;
        // Someone may have sat down or left meanwhile; the robot comes only if one player is still
        // alone.
        if (desk.SeatCount() != 1 || desk.state == DeskState::Playing ||
            seatedRobots_.contains(profile.player.id))
          return;
        // Robot and ready from the start, so the game waits only for the human. Seat 1 is free
        // because a lone player is in seat 0.
        desk.seats[1] = Seat{std::move(profile), true, true};
        seatedRobots_.insert(desk.seats[1]->Id());
        AssignSides(desk);
        const JObjectPtr params = JObject::New();
        params->Add("player", desk.SeatJson(1, now_()));
        Push(*desk.seats[0], "Desk.OnPlayerJoin", params);
        ArmReadyDeadlines(desk);
      });
}

// The first to sit plays red in a pair's first game; sides swap each game.
void DeskRoom::AssignSides(Desk& desk) {
  // With gamesPlayed 0 seat 0 gets side 0 (red); with 1, seat 1 does and seat 0 gets side 1; with
  // 2 it is as at first.
  const int red = desk.gamesPlayed % 2;
  for (int i = 0; i < 2; ++i)
    if (desk.seats[i]) desk.seats[i]->side = i == red ? 0 : 1;
  if (desk.SeatCount() == 1 && desk.seats[0]) desk.seats[0]->side = 0;
}

// Call after any change of seats or ready flags. A human who is not ready in a full desk gets a
// new full countdown; one who is ready, alone or at a stall gets -1, which clears an older
// deadline.
void DeskRoom::ArmReadyDeadlines(Desk& desk) {
  const bool pair = desk.SeatCount() == 2 && !desk.stall;
  for (auto& seat : desk.seats) {
    if (!seat || seat->robot) continue;
    seat->readyByMs = pair && !seat->ready ? now_() + readyTimeoutMs_ : -1;
  }
}

// Takes one player away and makes the desk ready for a new pair, or deletes it. `desk` may be a
// dangling reference afterwards, so callers must not use it again. A running game has to be
// finished first.
void DeskRoom::Unseat(Desk& desk, int seat) {
  // A copy, since the id is still needed after the seat is reset. The robot set is cleared by the
  // same id, which does nothing for a human.
  const Seat leaving = *desk.seats[seat];
  deskOf_.erase(leaving.Id());
  seatedRobots_.erase(leaving.Id());
  desk.seats[seat].reset();
  PushOther(desk, seat, "Desk.OnPlayerLeave", Empty());
  const int other = 1 - seat;
  // A robot does not stay behind alone: it is released for other desks, and the desk then counts
  // as empty.
  if (desk.seats[other] && desk.seats[other]->robot) {
    seatedRobots_.erase(desk.seats[other]->Id());
    desk.seats[other].reset();
  }
  if (desk.SeatCount() == 0) {
    desks_.erase(desk.id);
    return;
  }
  // The one who stays sat first for the next pair.
  if (!desk.seats[0]) desk.seats[0] = std::move(desk.seats[1]), desk.seats[1].reset();
  // Back to a desk with one waiting player: the old game and result go, and gamesPlayed starts
  // over because the next pair is a new one.
  desk.state = DeskState::Prepare;
  desk.game.reset();
  desk.result = 0;
  desk.winner = -1;
  desk.gamesPlayed = 0;
  // Readiness was meant for the opponent who left, so the next one does not start a game at once.
  desk.seats[0]->ready = false;
  desk.seats[0]->readyByMs = -1;
  AssignSides(desk);
  // The wait for a robot starts anew; at a stall none is due.
  if (!desk.stall) desk.robotAtMs = now_() + settings_.robotWait.count();
}

void DeskRoom::ChangeReady(const Call& call) {
  const bool ready = call.params.Bool("ready");
  const std::optional<Place> place = Seated(call, false);
  if (!place) return;
  Desk& desk = *place->desk;
  // `starting` is tested too, so the ready flags stay put between both players being ready and
  // BeginGame.
  if (desk.state == DeskState::Playing || desk.starting)
    return call.reply.Error(std::string(kPlaying));
  Seat& seat = *desk.seats[place->seat];
  seat.ready = ready;
  call.reply.Result(Empty());
  const JObjectPtr params = JObject::New();
  params->Add("ready", ready);
  PushOther(desk, place->seat, "Desk.OnPlayerChangeReady", params);
  ArmReadyDeadlines(desk);
  // Last, after the reply and the push, so both clients know of the ready flag before the game
  // starts. A robot is ready already, so against one the human's word is enough.
  if (desk.SeatCount() == 2 && desk.seats[0]->ready && desk.seats[1]->ready) StartGame(desk);
}

void DeskRoom::Leave(const Call& call) {
  const std::optional<Place> place = Seated(call, false);
  if (!place) return;
  Desk& desk = *place->desk;
  if (desk.state == DeskState::Playing) {
    const int side = desk.seats[place->seat]->side;
    // Before Unseat, because Finish needs both seats filled.
    Finish(desk, {GameResult::Leave, 1 - side}, side);
  }
  Unseat(desk, place->seat);
  call.reply.Result(Empty());
}

void DeskRoom::SendChatPreset(const Call& call) {
  const int64_t id = call.params.Long("id");
  // Ids run from 0 to 13.
  if (id < 0 || id > kLastPreset) throw ParamError("id");
  const std::optional<Place> place = Seated(call, false);
  if (!place) return;
  const JObjectPtr params = JObject::New();
  params->Add("id", id);
  params->Add("uid", *call.player);
  // The sender gets the message too; "uid" tells the clients whose it is.
  for (const auto& seat : place->desk->seats)
    if (seat) Push(*seat, "Desk.OnChatMsgPreset", params);
  call.reply.Result(Empty());
}

void DeskRoom::Resume(const Call& call) {
  const std::optional<Place> place = Seated(call, false);
  if (place) call.reply.Result(place->desk->View(place->seat, now_()));
}

// ---- links ----

void DeskRoom::LoggedIn(int64_t player, const JTokenPtr& result) {
  const Place place = PlaceOf(player);
  if (!place.desk) return;
  Desk& desk = *place.desk;
  Seat& seat = *desk.seats[place.seat];
  const bool wasOffline = !seat.online;
  seat.online = true;
  // The desk goes out inside the login result, so a client that comes back can show its game
  // without asking for it.
  if (result && result->IsObject()) result->GetObject()->Add("desk", desk.View(place.seat, now_()));
  if (wasOffline) PushOther(desk, place.seat, "Desk.OnPlayerConnect", Empty());
  // A robot move asked of an older link is asked again, after the login reply has gone out.
  net::post(executor_, [this, player, deskId = desk.id] {
    // Looked up again, because the game may have ended or the player moved on before this runs.
    const Place current = PlaceOf(player);
    if (!current.desk || current.desk->id != deskId || current.desk->state != DeskState::Playing)
      return;
    const int toMove = current.desk->SeatOfSide(current.desk->game->judge.SideToMove());
    // AskRobot gives the request a new id, so a late answer to the older one no longer matches.
    if (current.desk->seats[toMove]->robot) AskRobot(*current.desk);
  });
}

void DeskRoom::LinkLost(int64_t player) {
  StopWatching(player);
  const Place place = PlaceOf(player);
  if (!place.desk) return;
  Desk& desk = *place.desk;
  // A stall keeps its seat for a player whose link dropped; he comes back to it.
  if (desk.state != DeskState::Playing && !desk.stall) return Unseat(desk, place.seat);
  // Set before RobotSearch, so that whatever follows treats the player as away. A running game
  // goes on and its clock keeps counting.
  desk.seats[place.seat]->online = false;
  PushOther(desk, place.seat, "Desk.OnPlayerDisconnect", Empty());
  // The awaited answer was to come over this link, so the server finds the move itself.
  if (desk.state == DeskState::Playing && desk.game->robotAsk) RobotSearch(desk);
}

void DeskRoom::Answered(int64_t player, int id, const std::optional<std::string>& error,
                        const JTokenPtr& result) {
  const Place place = PlaceOf(player);
  if (!place.desk || place.desk->state != DeskState::Playing) return;
  Desk& desk = *place.desk;
  DeskGame& game = *desk.game;
  // An answer counts only for the request still open; one that comes after a timeout or a newer
  // request is dropped.
  if (!game.robotAsk || game.robotAsk->requestId != id) return;
  // Closed before the move is tried, so the same answer cannot be used twice.
  game.robotAsk.reset();
  // An error, a missing result or one that is not an object all end as "no move", and so does a
  // move out of range or one the judge refuses.
  const std::optional<int64_t> mv =
      error || !result || !result->IsObject() ? std::nullopt : result["mv"]->GetLong();
  if (mv && *mv >= 1 && *mv <= kLargestMove &&
      PlayMove(desk, static_cast<int>(*mv), result["result"]->GetLong(), nullptr))
    return;
  LogError("desk " + std::to_string(desk.id) + ": the robot move asked of " +
           std::to_string(player) + " was " + (error ? "refused: " + *error : "unusable") +
           "; the server searches");
  RobotSearch(desk);
}

// ---- games ----

void DeskRoom::StartGame(Desk& desk) {
  // Stays set while the record is opened; ChangeReady and SeatPlayer keep off the desk until
  // BeginGame clears it.
  desk.starting = true;
  // The sides of the game just finished stay on show until the next one starts.
  AssignSides(desk);
  // Ordered by side, red first, not by seat. BeginGame compares them with who sits there when the
  // record is open.
  const std::array<int64_t, 2> players = {desk.seats[desk.SeatOfSide(0)]->Id(),
                                          desk.seats[desk.SeatOfSide(1)]->Id()};
  struct Opened {
    int64_t recordId = 0;
    std::array<int64_t, 2> coins{};
  };
  InStore<Opened>(
      [players, mode = static_cast<int>(desk.mode), field = desk.field,
       &items = items_](Database& db) {
        Transaction transaction(db);
        DeskStore store(db, items);
        Opened opened;
        opened.recordId = store.OpenRecord(mode, field, players[0], players[1],
                                           std::string(engine::CChessPosition::START_FEN));
        // Coins are read in the same transaction, so the start message shows the amounts at the
        // time the record was opened.
        for (int side = 0; side < 2; ++side) opened.coins[side] = store.Seat(players[side]).coins;
        transaction.Commit();
        return opened;
      },
      [this, deskId = desk.id, players](Opened opened) {
        BeginGame(deskId, players, opened.recordId, opened.coins);
      });
}

void DeskRoom::BeginGame(int64_t deskId, std::array<int64_t, 2> players, int64_t recordId,
                         std::array<int64_t, 2> coins) {
  const auto found = desks_.find(deskId);
  if (found == desks_.end()) return;
  Desk& desk = *found->second;
  // Cleared before the checks below, so a desk whose pair broke up can be used again.
  desk.starting = false;
  // The count comes first: with an empty seat SeatOfSide gives -1, which must not be used as an
  // index.
  const bool samePair = desk.SeatCount() == 2 &&
                        desk.seats[desk.SeatOfSide(0)]->Id() == players[0] &&
                        desk.seats[desk.SeatOfSide(1)]->Id() == players[1] &&
                        desk.seats[0]->ready && desk.seats[1]->ready;
  if (!samePair) return;
  desk.state = DeskState::Playing;
  // A new judge and clock for each game; a stall brings its own time option, the other desks take
  // that of their mode.
  desk.game.emplace(desk.stall ? desk.stall->clock : DeskRules::Clock(desk.mode));
  desk.game->startMs = now_();
  desk.recordId = recordId;
  desk.result = 0;
  desk.winner = -1;
  for (auto& seat : desk.seats) {
    seat->profile.coins = coins[seat->side];
    // Humans have to say ready again for the next game, while a robot always is.
    seat->ready = seat->robot;
    seat->readyByMs = -1;
    const JObjectPtr params = JObject::New();
    params->Add("coin", seat->profile.coins);
    params->Add("side", seat->side);
    params->Add("recordID", recordId);
    Push(*seat, "Desk.OnStart", params);
  }
  // After the OnStart pushes, so a client is told of the game before it can be asked for the
  // robot's first move.
  NextTurn(desk);
}

void DeskRoom::NextTurn(Desk& desk) {
  DeskGame& game = *desk.game;
  // The clock runs before the robot is asked, so the time its answer takes counts as the robot's.
  game.clock.StartStep(game.judge.SideToMove(), now_());
  if (desk.seats[desk.SeatOfSide(game.judge.SideToMove())]->robot) AskRobot(desk);
}

// Has the human's client compute the robot's move, with the server's own search as the fallback
// when he is offline, answers badly or takes too long.
void DeskRoom::AskRobot(Desk& desk) {
  DeskGame& game = *desk.game;
  const int side = game.judge.SideToMove();
  const Seat& human = *desk.seats[desk.SeatOfSide(1 - side)];
  if (!human.online) return RobotSearch(desk);
  const int id = ++lastRequestId_;
  const int64_t limitMs = game.clock.StepLimit(side) * 1000;
  // With a step limit of 60 s the answer is awaited for 60000 - 1000 = 59000 ms; a limit of 1 s or
  // less leaves 0, so the next tick searches.
  game.robotAsk = RobotAsk{id, now_() + std::max<int64_t>(limitMs - kRobotAnswerMarginMs, 0)};
  const JObjectPtr params = JObject::New();
  params->Add("side", side);
  params->Add("depth", settings_.robotDepth);
  hub_.Push(human.Id(), RequestText(id, "Game.RequestAIMove", params));
}

void DeskRoom::RobotSearch(Desk& desk) {
  // Dropped first, so an answer from the client that still arrives is ignored.
  desk.game->robotAsk.reset();
  // Runs on the calling thread: other desks wait until it returns, and a greater depth makes that
  // longer.
  const int mv = desk.game->judge.Search(settings_.robotDepth);
  if (mv == 0 || !PlayMove(desk, mv, std::nullopt, nullptr))
    LogError("desk " + std::to_string(desk.id) + ": the robot found no move");
}

// The one way a move enters a game, from a player or a robot. False means the judge refused it and
// nothing else was changed. `reply` is null for a robot's move; `claimed` is what the client
// thinks the move leads to.
bool DeskRoom::PlayMove(Desk& desk, int mv, std::optional<int64_t> claimed, const Reply* reply) {
  DeskGame& game = *desk.game;
  // Read before TryMove, which passes the turn to the other side.
  const int mover = game.judge.SideToMove();
  if (!game.judge.TryMove(mv)) return false;
  const int64_t timeUsed = game.clock.EndStep(now_());
  // A move ends an offer still open, so nobody can agree later to a draw or undo asked in an
  // earlier position.
  game.offer.reset();
  game.robotAsk.reset();
  if (reply) {
    const JObjectPtr answer = JObject::New();
    answer->Add("timeUsed", timeUsed);
    reply->Result(answer);
  }
  const JObjectPtr params = JObject::New();
  params->Add("mv", mv);
  params->Add("timeUsed", timeUsed);
  PushOther(desk, desk.SeatOfSide(mover), "Game.OnAddMove", params);
  const Ruling ruling = game.judge.Judge();
  // The server's ruling stands; a client that sees it differently only leaves a line in the log.
  if (claimed && *claimed != static_cast<int64_t>(ruling.result))
    LogInfo("desk " + std::to_string(desk.id) + ": the client judged move " + std::to_string(mv) +
            " " + std::to_string(*claimed) + ", the server " +
            std::to_string(static_cast<int>(ruling.result)));
  // Either way the step is settled: Finish stops the clock, NextTurn starts it for the other side.
  if (ruling.result != GameResult::None)
    Finish(desk, ruling);
  else
    NextTurn(desk);
  return true;
}

void DeskRoom::AddMove(const Call& call) {
  const int64_t mv = call.params.Long("mv");
  if (mv < 1 || mv > kLargestMove) throw ParamError("mv");
  const std::optional<int64_t> claimed = call.params.OptLong("result");
  call.params.OptLong("v");
  const std::optional<Place> place = Seated(call, true);
  if (!place) return;
  Desk& desk = *place->desk;
  DeskGame& game = *desk.game;
  const int side = desk.seats[place->seat]->side;
  // Tested before the turn and the move, because up to one tick can pass before Tick notices the
  // limit. The side whose clock runs loses, which need not be the caller.
  if (game.clock.PastLimit(now_())) {
    Finish(desk, {GameResult::Timeout, 1 - game.clock.Running()});
    return call.reply.Error(std::string(kTimedOut));
  }
  // PlayMove takes the side from the judge and not from the caller, so this check must stand
  // before it.
  if (side != game.judge.SideToMove()) return call.reply.Error(std::string(kNotYourTurn));
  if (!PlayMove(desk, static_cast<int>(mv), claimed, &call.reply))
    call.reply.Error(std::string(kIllegalMove));
}

void DeskRoom::GiveUp(const Call& call) {
  const std::optional<Place> place = Seated(call, true);
  if (!place) return;
  // Answered first, so the caller has his reply before the game's result.
  call.reply.Result(Empty());
  Finish(*place->desk, {GameResult::GiveUp, 1 - place->desk->seats[place->seat]->side});
}

void DeskRoom::RequestOffer(const Call& call, Offer::Kind kind) {
  const std::optional<Place> place = Seated(call, true);
  if (!place) return;
  Desk& desk = *place->desk;
  DeskGame& game = *desk.game;
  const Seat& asker = *desk.seats[place->seat];
  const Seat& other = *desk.seats[1 - place->seat];
  const bool draw = kind == Offer::Kind::Draw;
  // One offer at a time, whoever asked and of whichever kind; it stays until it is answered, a
  // move is made or the game ends.
  if (game.offer) return call.reply.Error(std::string(kAlreadyAsked));
  // After 1 ply black has 1 / 2 = 0 moves, so he has nothing to take back, while red has 1.
  if (!draw && MovesOf(asker.side, game.judge.Moves().size()) == 0)
    return call.reply.Error(std::string(kNothingToUndo));
  call.reply.Result(Empty());
  // A robot refuses at once and no offer is stored, so the next request is not blocked.
  if (other.robot) return Push(asker, draw ? "Game.OnRejectDraw" : "Game.OnRejectUndo", Empty());
  game.offer = Offer{kind, asker.side};
  Push(other, draw ? "Game.OnRequestDraw" : "Game.OnRequestUndo", Empty());
}

void DeskRoom::ConfirmOffer(const Call& call, Offer::Kind kind) {
  const bool agree = call.params.Bool("agree");
  const std::optional<Place> place = Seated(call, true);
  if (!place) return;
  Desk& desk = *place->desk;
  DeskGame& game = *desk.game;
  // The answer must fit the offer's kind and come from the other side; nobody can agree to his own
  // offer.
  if (!game.offer || game.offer->kind != kind ||
      game.offer->askerSide == desk.seats[place->seat]->side)
    return call.reply.Error(std::string(kNothingAsked));
  // Copied before the reset, which destroys the offer.
  const int asker = game.offer->askerSide;
  game.offer.reset();
  call.reply.Result(Empty());
  const bool draw = kind == Offer::Kind::Draw;
  if (!agree)
    return PushOther(desk, place->seat, draw ? "Game.OnRejectDraw" : "Game.OnRejectUndo", Empty());
  if (draw) return Finish(desk, {GameResult::Draw, -1});
  // Back to the asker's turn: his last move, and the reply to it when there was one.
  game.judge.TakeBack();
  // Red asks after 3 plies: one is taken back and red is to move. After 4 plies the first step
  // leaves black to move, so a second follows, down to 2.
  if (game.judge.SideToMove() != asker) game.judge.TakeBack();
  // The asker's step starts afresh, and both clients learn whose turn it is.
  game.clock.StartStep(asker, now_());
  const JObjectPtr params = JObject::New();
  params->Add("side", asker);
  for (const auto& seat : desk.seats) Push(*seat, "Game.OnUndo", params);
}

// Ends the game in memory at once, then books it in the store and sends the result after the
// commit. Both seats must still be filled. `leaverSide` names a side that walked out, and `winner`
// is -1 in a draw.
void DeskRoom::Finish(Desk& desk, Ruling ruling, int leaverSide) {
  DeskGame& game = *desk.game;
  desk.state = DeskState::End;
  desk.result = static_cast<int>(ruling.result);
  desk.winner = ruling.winner;
  game.clock.Stop();
  game.offer.reset();
  game.robotAsk.reset();
  // The store job gets a copy of all it needs, since the desk may be changed or deleted before it
  // runs.
  GameOutcome outcome;
  outcome.deskId = desk.id;
  outcome.recordId = desk.recordId;
  std::array<const Seat*, 2> bySide{};
  // The store works by side and the desk by seat, so the seats are put in side order here.
  for (const auto& seat : desk.seats) bySide[seat->side] = &*seat;
  for (int side = 0; side < 2; ++side) outcome.players[side] = bySide[side]->Id();
  outcome.moves = game.judge.Moves();
  outcome.result = desk.result;
  outcome.winner = desk.winner;
  outcome.leaver = leaverSide;
  // At a stall only the stake changes hands.
  outcome.reward = desk.stall ? desk.stall->stake : rules_.Reward(desk.mode, desk.field);
  outcome.scoreStep = desk.stall ? 0 : settings_.scoreStep;
  outcome.stakeMoves = desk.stall.has_value();
  outcome.ranked = desk.mode == DeskMode::Rank;
  std::vector<int64_t> humans;
  for (const Seat* seat : bySide)
    if (!seat->robot) humans.push_back(seat->Id());
  // Swaps the sides of the next game; AssignSides is not called here, so the finished game keeps
  // its own.
  ++desk.gamesPlayed;
  for (auto& seat : desk.seats) seat->ready = seat->robot;
  // After the ready flags are reset, so both humans get a deadline for the next game.
  ArmReadyDeadlines(desk);
  InStore<std::array<SideChange, 2>>(
      [outcome, &items = items_](Database& db) {
        Transaction transaction(db);
        const std::array<SideChange, 2> changes = DeskStore(db, items).Finish(outcome);
        transaction.Commit();
        return changes;
      },
      [this, outcome, humans](std::array<SideChange, 2> changes) {
        const JObjectPtr params = JObject::New();
        params->Add("result", outcome.result);
        params->Add("winner", outcome.winner);
        const JArrayPtr scores = JArray::New();
        const JArrayPtr coins = JArray::New();
        for (const SideChange& change : changes) {
          scores->Add(change.scoreChange);
          // After, before and difference: a fall from 500 to 400 coins is sent as 400, 500, -100.
          coins->Add(std::vector<int64_t>{change.coinsAfter, change.coinsBefore,
                                          change.coinsAfter - change.coinsBefore});
        }
        params->Add("scoreChange", scores);
        params->Add("coinChange", coins);
        const std::string text = PushText("Game.OnFinish", params);
        // Sent by player id, so one who has left the desk still gets the result.
        for (int64_t player : humans) hub_.Push(player, text);
        for (int side = 0; side < 2; ++side) {
          // Found by player, as he may sit at another desk by now, whose copy of his coins and
          // score needs the new values just as much. Robots are not in deskOf_ and are passed
          // over.
          const Place place = PlaceOf(outcome.players[side]);
          if (!place.desk) continue;
          SeatProfile& profile = place.desk->seats[place.seat]->profile;
          profile.coins = changes[side].coinsAfter;
          (outcome.ranked ? profile.player.rScore : profile.player.nScore) =
              changes[side].scoreAfter;
        }
      });
}

void DeskRoom::Tick() {
  const int64_t now = now_();
  // The ids are copied first, because Unseat can erase from desks_ while the loop runs; each one
  // is then looked up again.
  std::vector<int64_t> ids;
  for (const auto& [id, desk] : desks_) ids.push_back(id);
  for (int64_t id : ids) {
    const auto found = desks_.find(id);
    if (found == desks_.end()) continue;
    Desk& desk = *found->second;
    if (desk.robotAtMs >= 0 && now >= desk.robotAtMs) SeatRobot(id);
    if (desk.state == DeskState::Playing) {
      DeskGame& game = *desk.game;
      if (game.robotAsk && now >= game.robotAsk->answerByMs) RobotSearch(desk);
      // The state is tested again, because the robot's move just made may have ended the game, and
      // it must not be finished twice.
      if (desk.state == DeskState::Playing && game.clock.PastLimit(now))
        Finish(desk, {GameResult::Timeout, 1 - game.clock.Running()});
      continue;
    }
    // Only one player is sent away in a tick: Unseat clears the other's deadline and may move him
    // to seat 0, so the loop cannot go on.
    for (int seat = 0; seat < 2; ++seat) {
      if (!desk.seats[seat] || desk.seats[seat]->readyByMs < 0 || now < desk.seats[seat]->readyByMs)
        continue;
      Push(*desk.seats[seat], "Desk.OnKickout", Empty());
      Unseat(desk, seat);
      break;  // the desk may be gone
    }
  }
}

}  // namespace xq::server
