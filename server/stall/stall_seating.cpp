/*
 * Seats players at stall desks, takes them off again and lets a desk's owner kick, set the stake
 * or set the clock. The seats themselves sit on a game desk in the desk room, while live_ holds
 * the owner and stall of an occupied desk and seatedAt_ the desk of a seated player; the two maps
 * must change together. Requests check this memory on the network thread, pass copies to a job on
 * the store's thread, and come back after the commit to update the game desk, push to the stall
 * and answer. Since seats can change while the store works, the last step looks the desk up again.
 */
#include <memory>
#include <string>

#include "server/desk/coin_balances.h"
#include "server/items/item_jobs.h"
#include "server/net/frame_codec.h"
#include "server/net/server_log.h"
#include "server/stall/stall_json.h"
#include "server/stall/stall_room.h"

namespace xq::server {
namespace {

// The game desks of stall desks are numbered apart from the server's other desks.
constexpr int64_t kGameDeskBase = 1000000000;

constexpr std::string_view kNoDesk = "棋摊桌不存在";
constexpr std::string_view kNotSeated = "你不在棋摊桌上";
constexpr std::string_view kNotOwner = "只有桌主可以操作";
constexpr std::string_view kPlaying = "对局进行中";

// Both bounds are allowed: a "totalTime" of 60 passes, 59 is a parameter error.
struct ClockRange {
  const char* key;
  int64_t low, high;
};
// ChangeSetting relies on this order: its values 0, 1 and 2 go to the store and the game desk as
// total time, step time and countdown.
constexpr ClockRange kClockRanges[] = {
    {"totalTime", 60, 7200}, {"stepTime", 10, 600}, {"countDown", 10, 120}};

JObjectPtr Seated(const JTokenPtr& player, int64_t coins) {
  const JObjectPtr json = JObject::New();
  json->Add("player", player);
  json->Add("coins", coins);
  return json;
}

// Reads back on the network thread what Seated and PlayerJson packed in the store job, so the keys
// on both sides must stay the same.
SeatProfile ProfileOf(const JTokenPtr& json) {
  SeatProfile profile;
  profile.player.id = json["player"]["id"]->AsLong();
  profile.player.name = json["player"]["name"]->AsString();
  profile.player.avatar = json["player"]["avatar"]->AsLong();
  profile.player.nScore = json["player"]["nScore"]->AsLong();
  profile.player.rScore = json["player"]["rScore"]->AsLong();
  profile.coins = json["coins"]->AsLong();
  return profile;
}

JObjectPtr PlayerJson(const PlayerRow& row) {
  const JObjectPtr json = JObject::New();
  json->Add("id", row.id);
  json->Add("name", row.name);
  json->Add("avatar", row.avatar);
  json->Add("nScore", row.nScore);
  json->Add("rScore", row.rScore);
  return json;
}

}  // namespace

// Takes over the "Leave" handler already registered, so it must run after the desk room has added
// its own; with none there, players not at a stall desk get an error.
void StallRoom::WrapDeskLeave(Services& services) {
  HandlerTable& desk = services.Service("Desk");
  const HandlerEntry* before = desk.Find("Leave");
  // The handler is copied out before Add puts the new one under the same name, and the lambda
  // keeps that copy.
  Handler other = before ? before->handler : Handler();
  desk.Add("Leave", [this, other](const Call& call) {
    if (call.player && seatedAt_.contains(*call.player)) return LeaveSeat(call);
    if (other) return other(call);
    call.reply.Error(std::string(kNotSeated));
  });
}

// Stall desk 7 is game desk 1000000007. Gives null when the desk room has no such desk, so callers
// test it unless a seat there is certain.
const Desk* StallRoom::GameDesk(int64_t deskId) const {
  return desks_.FindDesk(kGameDeskBase + deskId);
}

void StallRoom::LoggedIn(int64_t player, const JTokenPtr& result) {
  // The desk room adds the game desk itself.
  const auto seated = seatedAt_.find(player);
  const JObjectPtr reply = result ? result->GetObject() : nullptr;
  if (seated == seatedAt_.end() || !reply) return;
  // live_.at throws if a seated player's desk has no live_ entry, which is why Unseat drops that
  // entry only with the last player.
  reply->Set("stallId", JToken::Create(live_.at(seated->second).stallId));
  reply->Set("stallDeskId", JToken::Create(seated->second));
}

// Handles both a new sitter and one coming back to his own seat. The first checks use seats in
// memory, the job checks stored rows and coins, and the last step takes the seat, which can still
// fail.
void StallRoom::SitDown(const Call& call) {
  const int64_t deskId = call.params.Long("id");
  const std::optional<std::string> passwd = call.params.OptString("passwd");
  const int64_t player = *call.player;
  const Desk* game = GameDesk(deskId);
  const bool seatedHere = seatedAt_.contains(player) && seatedAt_.at(player) == deskId;
  // Occupied means by somebody else: a returning player alone at the desk gives 1 > 1, false,
  // while a newcomer facing him gives 1 > 0, true.
  const bool occupied = game && game->SeatCount() > (seatedHere ? 1 : 0);
  if (seatedAt_.contains(player) && !seatedHere) return call.reply.Error("你已在其他棋摊桌上");
  if (!seatedHere && desks_.DeskOf(player) >= 0) return call.reply.Error("你已在其他牌桌上");
  Run(
      call,
      [this, deskId, passwd, player, seatedHere, occupied](StallStore& stalls, ItemStore&,
                                                           int64_t) {
        const std::optional<StallDeskRow> row = stalls.Desk(deskId);
        if (!row || !stalls.Stall(row->stallId)) throw Refused(std::string(kNoDesk));
        // The player needs a member row in this stall, so one who has none is refused just like a
        // black-listed one.
        const std::optional<StallMemberRow> member = stalls.Member(row->stallId, player);
        if (!member || member->black) throw Refused("你不能进入该棋摊桌");
        if (!seatedHere && !row->passwd.empty() && passwd.value_or("") != row->passwd)
          throw Refused("密码错误");
        const int64_t coins = CoinBalances(stalls.Db(), items_).Get(player);
        // The stake binds only a newcomer joining somebody: with stake 500 and 300 coins he is
        // refused at an occupied desk but passes this check at an empty one.
        if (occupied && !seatedHere && coins < row->coin) throw Refused("铜币不足");
        const JObjectPtr seat = Seated(PlayerJson(member->player), coins);
        seat->Add("stallId", row->stallId);
        seat->Add("coin", row->coin);
        for (const auto& [key, value] : {std::pair{"totalTime", row->clock.totalTime},
                                         std::pair{"stepTime", row->clock.stepTime},
                                         std::pair{"countDown", row->clock.countDown},
                                         std::pair{"stepAdd", row->clock.stepAdd}})
          seat->Add(key, value);
        return seat;
      },
      [this, deskId, player, reply = call.reply](const JTokenPtr& result) {
        StallTerms terms;
        terms.stake = result["coin"]->AsLong();
        terms.clock = {result["totalTime"]->AsLong(), result["stepTime"]->AsLong(),
                       result["countDown"]->AsLong(), result["stepAdd"]->AsLong()};
        const int64_t gameDeskId = kGameDeskBase + deskId;
        // Another seat may have been taken while the store answered.
        const bool elsewhere = seatedAt_.contains(player) && seatedAt_.at(player) != deskId;
        // A player who got a seat at another stall desk in the meantime takes the same refusal
        // path as a full desk, without asking the desk room.
        const int seat =
            elsewhere ? -1 : desks_.SeatAtStallDesk(gameDeskId, terms, ProfileOf(result));
        if (seat < 0) {
          // Keeps live_ free of entries for desks where nobody sits.
          if (!GameDesk(deskId) || GameDesk(deskId)->SeatCount() == 0) live_.erase(deskId);
          return reply.Error("棋摊桌已满");
        }
        seatedAt_[player] = deskId;
        LiveDesk& live = live_[deskId];
        live.stallId = result["stallId"]->AsLong();
        // A fresh entry starts with owner -1, so the first to sit becomes owner; later sitters and
        // a returning player leave the owner as he is.
        if (live.owner <= 0) live.owner = player;
        const Desk& desk = *GameDesk(deskId);
        const JObjectPtr view = desk.View(seat, 0);
        view->Add("owner", live.owner);
        // The others get a view of their own, built for seat 0, and the sitter is left out of the
        // push because his answer carries the desk.
        const JObjectPtr push = desk.View(0, 0);
        push->Add("stallDeskId", deskId);
        push->Add("uid", player);
        push->Add("owner", live.owner);
        PushStall(live.stallId, "OnPlayerJoinDesk", push, player);
        reply.Result(view);
      });
}

void StallRoom::Unseat(int64_t deskId, int64_t player, int64_t except) {
  const auto found = live_.find(deskId);
  if (found == live_.end() || !seatedAt_.contains(player)) return;
  LiveDesk& live = found->second;
  // The seat must be freed before the scan below, or the leaver could be found as the remaining
  // player and inherit the desk.
  desks_.LeaveStallDesk(player);
  seatedAt_.erase(player);
  const Desk* desk = GameDesk(deskId);
  const Seat* other = nullptr;
  if (desk)
    for (const auto& seat : desk->seats)
      if (seat) other = &*seat;
  live.owner = other ? other->Id() : 0;
  const JObjectPtr push = JObject::New();
  push->Add("uid", player);
  push->Add("deskId", deskId);
  push->Add("owner", live.owner);
  // Copied because erasing the entry leaves `live` dangling, and the push still needs the stall.
  const int64_t stallId = live.stallId;
  if (!other) {
    live_.erase(found);
    // The last one out takes the stake with him.
    store_.Post([deskId](Database& db) { StallStore(db).SetCoin(deskId, 0); },
                [](const std::string& error) { LogError("stall desk stake: " + error); });
  }
  PushStall(stallId, "OnPlayerLeaveDesk", push, except);
}

// The caller must be seated at a stall desk, which the "Leave" wrapper has checked; at() would
// throw otherwise.
void StallRoom::LeaveSeat(const Call& call) {
  // The leaver patches his desk from the answer.
  Unseat(seatedAt_.at(*call.player), *call.player, *call.player);
  call.reply.Result(JObject::New());
}

// On null the refusal has already been answered, so callers just return. An empty desk has no
// live_ entry and is refused as not owned. The pointer holds only until the entry is erased, so
// callers copy what they need after the store's work.
StallRoom::LiveDesk* StallRoom::OwnedDesk(const Call& call, int64_t deskId) {
  const auto found = live_.find(deskId);
  if (found == live_.end() || found->second.owner != *call.player) {
    call.reply.Error(std::string(kNotOwner));
    return nullptr;
  }
  // A game about to start counts as running, so stake, clock and seats stay fixed from that moment
  // on for the owner's actions.
  if (const Desk* desk = GameDesk(deskId);
      desk && (desk->state == DeskState::Playing || desk->starting)) {
    call.reply.Error(std::string(kPlaying));
    return nullptr;
  }
  return &found->second;
}

void StallRoom::KickPlayer(const Call& call) {
  const int64_t deskId = call.params.Long("id");
  const int64_t uid = call.params.Long("uid");
  const LiveDesk* live = OwnedDesk(call, deskId);
  if (!live) return;
  // The owner can't kick himself; he gives up the desk through "Leave", which passes it on.
  if (uid == *call.player || GameDesk(deskId)->SeatOf(uid) < 0)
    return call.reply.Error(std::string(kNotSeated));
  Unseat(deskId, uid);
  // The kicked player's table is left without its seat: it goes back as from a desk's kick-out.
  hub_.Push(uid, PushText("Desk.OnKickout", JObject::New()));
  call.reply.Result(JObject::New());
}

void StallRoom::ChangeCoin(const Call& call) {
  const int64_t deskId = call.params.Long("id");
  const int64_t coin = call.params.Long("coin");
  if (coin < 0) throw ParamError("coin");
  const LiveDesk* live = OwnedDesk(call, deskId);
  if (!live) return;
  // The seated players are listed here because the job runs on the store's thread and must not
  // read the desk room.
  std::vector<int64_t> seated;
  for (const auto& seat : GameDesk(deskId)->seats)
    if (seat) seated.push_back(seat->Id());
  const int64_t stallId = live->stallId;
  Run(
      call,
      [this, deskId, coin, seated](StallStore& stalls, ItemStore&, int64_t) {
        // One player short of the new stake refuses it for the desk: with 800 and 300 coins
        // seated, 300 passes and 301 doesn't.
        for (const int64_t player : seated)
          if (CoinBalances(stalls.Db(), items_).Get(player) < coin)
            throw Refused("赌注超过玩家的铜币");
        stalls.SetCoin(deskId, coin);
        return JObject::New();
      },
      [this, deskId, coin, stallId, player = *call.player,
       reply = call.reply](const JTokenPtr& result) {
        const JObjectPtr params = StallIdObject(stallId);
        params->Add("deskId", deskId);
        params->Add("coin", coin);
        if (const Desk* desk = GameDesk(deskId); desk && desk->stall) {
          // Changes a copy of the current terms, so the clock stays as it was.
          StallTerms terms = *desk->stall;
          terms.stake = coin;
          desks_.SetStallTerms(kGameDeskBase + deskId, terms);
        }
        PushStall(stallId, "OnChangeCoin", params, player);
        reply.Result(result);
      });
}

void StallRoom::ChangeSetting(const Call& call) {
  const int64_t deskId = call.params.Long("id");
  int64_t values[3] = {};
  for (int i = 0; i < 3; ++i) {
    values[i] = call.params.Long(kClockRanges[i].key);
    if (values[i] < kClockRanges[i].low || values[i] > kClockRanges[i].high)
      throw ParamError(kClockRanges[i].key);
  }
  const LiveDesk* live = OwnedDesk(call, deskId);
  if (!live) return;
  const int64_t stallId = live->stallId;
  Run(
      call,
      [deskId, values](StallStore& stalls, ItemStore&, int64_t) {
        stalls.SetClock(deskId, values[0], values[1], values[2]);
        // The request has no "stepAdd", so the stored one is read back in the same transaction for
        // the push and the game desk.
        const std::optional<StallDeskRow> row = stalls.Desk(deskId);
        const JObjectPtr clock = JObject::New();
        clock->Add("stepAdd", row ? row->clock.stepAdd : 0);
        return clock;
      },
      [this, deskId, values, stallId, player = *call.player,
       reply = call.reply](const JTokenPtr& result) {
        const JObjectPtr params = StallIdObject(stallId);
        params->Add("deskId", deskId);
        for (int i = 0; i < 3; ++i) params->Add(kClockRanges[i].key, values[i]);
        params->Add("stepAdd", result["stepAdd"]);
        if (const Desk* desk = GameDesk(deskId); desk && desk->stall) {
          StallTerms terms = *desk->stall;
          // The clock is replaced whole, stored "stepAdd" included, while the stake is kept from
          // the copied terms.
          terms.clock = {values[0], values[1], values[2], result["stepAdd"]->AsLong()};
          desks_.SetStallTerms(kGameDeskBase + deskId, terms);
        }
        PushStall(stallId, "OnChangeSetting", params, player);
        reply.Result(JObject::New());
      });
}

}  // namespace xq::server
