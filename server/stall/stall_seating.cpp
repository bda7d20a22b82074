#include <memory>
#include <string>

#include "server/desk/coin_balances.h"
#include "server/items/item_jobs.h"
#include "server/net/server_log.h"
#include "server/stall/stall_json.h"
#include "server/stall/stall_room.h"

namespace xq::server {
namespace {

// The game desks of stall desks are numbered apart from the server's other desks.
constexpr int64_t kGameDeskBase = 1000000000;
constexpr int kStallMode = 7;

constexpr std::string_view kNoDesk = "棋摊桌不存在";
constexpr std::string_view kNotSeated = "你不在棋摊桌上";
constexpr std::string_view kNotOwner = "只有桌主可以操作";

struct ClockRange {
  const char* key;
  int64_t low, high;
};
constexpr ClockRange kClockRanges[] = {
    {"totalTime", 60, 7200}, {"stepTime", 10, 600}, {"countDown", 10, 120}};

JObjectPtr Seated(const JTokenPtr& player, int64_t coins) {
  const JObjectPtr json = JObject::New();
  json->Add("player", player);
  json->Add("coins", coins);
  return json;
}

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

void StallRoom::WrapDeskActions(Services& services) {
  HandlerTable& desk = services.Service("Desk");
  const auto wrap = [&](const char* method, void (StallRoom::*own)(const Call&)) {
    const HandlerEntry* before = desk.Find(method);
    Handler other = before ? before->handler : Handler();
    desk.Add(method, [this, own, other](const Call& call) {
      if (call.player && seatedAt_.contains(*call.player)) return (this->*own)(call);
      if (other) return other(call);
      call.reply.Error(std::string(kNotSeated));
    });
  };
  wrap("Leave", &StallRoom::LeaveSeat);
  wrap("ChangeReady", &StallRoom::ChangeSeatReady);
  wrap("Resume", &StallRoom::ResumeSeat);
}

void StallRoom::LoggedIn(int64_t player, const JTokenPtr& result) {
  const auto seated = seatedAt_.find(player);
  const JObjectPtr reply = result ? result->GetObject() : nullptr;
  if (seated == seatedAt_.end() || !reply) return;
  const LiveDesk& live = live_.at(seated->second);
  reply->Set("desk", live.desk.View(live.desk.SeatOf(player), 0));
  reply->Set("stallId", JToken::Create(live.stallId));
  reply->Set("stallDeskId", JToken::Create(seated->second));
}

void StallRoom::SitDown(const Call& call) {
  const int64_t deskId = call.params.Long("id");
  const std::optional<std::string> passwd = call.params.OptString("passwd");
  const int64_t player = *call.player;
  const auto found = live_.find(deskId);
  const bool seatedHere = seatedAt_.contains(player) && seatedAt_.at(player) == deskId;
  const bool occupied =
      found != live_.end() && found->second.desk.SeatCount() > (seatedHere ? 1 : 0);
  if (seatedAt_.contains(player) && !seatedHere) return call.reply.Error("你已在其他棋摊桌上");
  Run(
      call,
      [this, deskId, passwd, player, seatedHere, occupied](StallStore& stalls, ItemStore&,
                                                           int64_t) {
        const std::optional<StallDeskRow> row = stalls.Desk(deskId);
        if (!row || !stalls.Stall(row->stallId)) throw Refused(std::string(kNoDesk));
        const std::optional<StallMemberRow> member = stalls.Member(row->stallId, player);
        if (!member || member->black) throw Refused("你不能进入该棋摊桌");
        if (!seatedHere && !row->passwd.empty() && passwd.value_or("") != row->passwd)
          throw Refused("密码错误");
        const int64_t coins = CoinBalances(stalls.Db(), items_).Get(player);
        if (occupied && !seatedHere && coins < row->coin) throw Refused("铜币不足");
        const JObjectPtr seat = Seated(PlayerJson(member->player), coins);
        seat->Add("stallId", row->stallId);
        return seat;
      },
      [this, deskId, player, reply = call.reply](const JTokenPtr& result) {
        LiveDesk& live = live_[deskId];
        live.stallId = result["stallId"]->AsLong();
        live.desk.id = kGameDeskBase + deskId;
        live.desk.mode = static_cast<DeskMode>(kStallMode);
        int seat = live.desk.SeatOf(player);
        if (seat < 0) {
          seat = !live.desk.seats[0] ? 0 : !live.desk.seats[1] ? 1 : -1;
          if (seat < 0) return reply.Error("棋摊桌已满");
          Seat taken;
          taken.profile = ProfileOf(result);
          taken.side = live.desk.seats[1 - seat] ? 1 - live.desk.seats[1 - seat]->side : 0;
          live.desk.seats[seat] = taken;
          seatedAt_[player] = deskId;
        }
        live.desk.seats[seat]->online = true;
        if (live.owner <= 0) live.owner = player;
        const JObjectPtr view = live.desk.View(seat, 0);
        view->Add("owner", live.owner);
        const JObjectPtr push = live.desk.View(0, 0);
        push->Add("stallDeskId", deskId);
        push->Add("uid", player);
        push->Add("owner", live.owner);
        PushStall(live.stallId, "OnPlayerJoinDesk", push, player);
        reply.Result(view);
      });
}

void StallRoom::Unseat(int64_t deskId, int64_t player, int64_t except) {
  const auto found = live_.find(deskId);
  if (found == live_.end()) return;
  LiveDesk& live = found->second;
  const int seat = live.desk.SeatOf(player);
  if (seat < 0) return;
  live.desk.seats[seat].reset();
  seatedAt_.erase(player);
  const int other = 1 - seat;
  if (live.desk.seats[other]) live.desk.seats[other]->ready = false;
  live.owner = live.desk.seats[other] ? live.desk.seats[other]->Id() : 0;
  const JObjectPtr push = JObject::New();
  push->Add("uid", player);
  push->Add("deskId", deskId);
  push->Add("owner", live.owner);
  const int64_t stallId = live.stallId;
  if (!live.desk.seats[other]) {
    live_.erase(found);
    // The last one out takes the stake with him.
    store_.Post([deskId](Database& db) { StallStore(db).SetCoin(deskId, 0); },
                [](const std::string& error) { LogError("stall desk stake: " + error); });
  }
  PushStall(stallId, "OnPlayerLeaveDesk", push, except);
}

void StallRoom::LeaveSeat(const Call& call) {
  // The leaver patches his desk from the answer.
  Unseat(seatedAt_.at(*call.player), *call.player, *call.player);
  call.reply.Result(JObject::New());
}

void StallRoom::ChangeSeatReady(const Call& call) {
  const bool ready = call.params.Bool("ready");
  LiveDesk& live = live_.at(seatedAt_.at(*call.player));
  const int seat = live.desk.SeatOf(*call.player);
  live.desk.seats[seat]->ready = ready;
  call.reply.Result(JObject::New());
  if (live.desk.seats[1 - seat]) {
    const JObjectPtr params = JObject::New();
    params->Add("ready", ready);
    PushTo(live.desk.seats[1 - seat]->Id(), "Desk.OnPlayerChangeReady", params);
  }
}

void StallRoom::ResumeSeat(const Call& call) {
  const LiveDesk& live = live_.at(seatedAt_.at(*call.player));
  call.reply.Result(live.desk.View(live.desk.SeatOf(*call.player), 0));
}

StallRoom::LiveDesk* StallRoom::OwnedDesk(const Call& call, int64_t deskId) {
  const auto found = live_.find(deskId);
  if (found == live_.end() || found->second.owner != *call.player) {
    call.reply.Error(std::string(kNotOwner));
    return nullptr;
  }
  return &found->second;
}

void StallRoom::KickPlayer(const Call& call) {
  const int64_t deskId = call.params.Long("id");
  const int64_t uid = call.params.Long("uid");
  const LiveDesk* live = OwnedDesk(call, deskId);
  if (!live) return;
  if (uid == *call.player || live->desk.SeatOf(uid) < 0)
    return call.reply.Error(std::string(kNotSeated));
  Unseat(deskId, uid);
  call.reply.Result(JObject::New());
}

void StallRoom::ChangeCoin(const Call& call) {
  const int64_t deskId = call.params.Long("id");
  const int64_t coin = call.params.Long("coin");
  if (coin < 0) throw ParamError("coin");
  const LiveDesk* live = OwnedDesk(call, deskId);
  if (!live) return;
  std::vector<int64_t> seated;
  for (const auto& seat : live->desk.seats)
    if (seat) seated.push_back(seat->Id());
  const int64_t stallId = live->stallId;
  Run(
      call,
      [this, deskId, coin, seated](StallStore& stalls, ItemStore&, int64_t) {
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
        PushStall(stallId, "OnChangeSetting", params, player);
        reply.Result(JObject::New());
      });
}

}  // namespace xq::server
