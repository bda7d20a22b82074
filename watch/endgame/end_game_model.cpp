/*
 * Keeps the state of the daily endgame, sends its requests and closes a finished game.
 * EndGameModel creates the value object, a proxy that refers to it, and the config, then registers
 * all three. The proxy's methods wait for a reply and several raise an event on success;
 * DispatchReq sorts replies by action and copies their values into the value object. GameEnd
 * stands apart from the requests: it counts the game, may ask for an advert and shows the result.
 */
#include "watch/endgame/end_game_model.h"

#include <utility>

#include "core/client/client.h"
#include "core/client/event_manager.h"
#include "core/client/services.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "core/rpc/rpc_resp.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/stat_event.h"
#include "watch/endgame/end_game_level.h"

namespace xq {

namespace {

// The reply's result object; an empty one when the result is none or not an object.
JObjectPtr ResultOf(const RPCResp& resp) {
  return resp.Ret->OptObject();
}

JObjectPtr DayParam(int day) {
  JObjectPtr params = JObject::New();
  params->Add("day", day);
  return params;
}

}  // namespace

void EndGameVo::DispatchReq(const std::string& action, const RPCResp& resp) {
  // Cleared before the success test, so a failed ranking leaves none rather than an old one.
  // TotalRankInfosList is not cleared: after a failure it keeps its old rows, and only the missing
  // me tells of it.
  if (action == EndGameConst::GetDayRank) TimeRankInfosList.reset();
  if (action == EndGameConst::GetTotalRank) me.reset();
  if (!resp.Success()) return;
  const JObjectPtr result = ResultOf(resp);
  if (action == EndGameConst::Query) {
    ReadQuery(result);
  } else if (action == EndGameConst::GetDayRank) {
    std::vector<TimeRankInfo> days;
    for (const JTokenPtr& day : *resp.Ret->AsArray()) days.emplace_back(day->AsObject());
    TimeRankInfosList = std::move(days);
  } else if (action == EndGameConst::GetTotalRank) {
    ReadTotalRank(result);
  } else if (action == EndGameConst::Like) {
    ReadLike(resp);
  } else if (action == EndGameConst::StartGame) {
    NickName = result["nickname"]->OptString();
    FastTime = result["fastTime"]->OptLong(0);
  } else if (action == EndGameConst::BuyTicket) {
    DailyTotal = result["dailyTotal"]->AsInt();
  }
}

void EndGameVo::ReadQuery(const JObjectPtr& result) {
  // Read whole before anything is kept, so that a bad reply leaves the day as it was.
  const int day = result["day"]->AsInt();
  // The chessboard value is a string that itself contains JSON, so it needs a second parse.
  const JObjectPtr board = JToken::Parse(result["chessboard"]->AsString())->AsObject();
  std::string fen = board["FEN"]->AsString();
  // MoveList cannot be none here, so a missing move array becomes an empty line.
  std::vector<int> line =
      EndGameLevel::DecodeMoveList(board["moveList"]->GetArray()).value_or(std::vector<int>{});
  const int total = result["dailyTotal"]->AsInt(), times = result["dailyTimes"]->AsInt();
  const int join = result["joinCount"]->AsInt(), pass = result["passCount"]->AsInt();
  const int localPass = result["localPass"]->AsInt();
  Day = day;
  Chessboard = std::move(fen);
  MoveList = std::move(line);
  DailyTotal = total;
  DailyTimes = times;
  JoinCount = join;
  PassCount = pass;
  Location = result["local"]->OptString("");
  LocalPass = localPass;
}

void EndGameVo::ReadTotalRank(const JObjectPtr& result) {
  TotalRankPlayerInfo mine = TotalRankPlayerInfo::Mine(result["me"]->AsObject());
  std::vector<TotalRankPlayerInfo> rows;
  for (const JTokenPtr& row : *result["list"]->AsArray())
    rows.push_back(TotalRankPlayerInfo::FromList(row->AsObject()));
  // Both parts are parsed before either is stored, so a bad row keeps the old list, though
  // DispatchReq has already cleared me.
  me = std::move(mine);
  TotalRankInfosList = std::move(rows);
}

void EndGameVo::ReadLike(const RPCResp& resp) {
  const int likes = resp.Ret->AsInt();
  // The reply is just the new count, so the player is found through the id that OnLike put in the
  // request; -1 stands for a request without parameters.
  const int id = resp.Req && resp.Req->Param ? resp.Req->Param["id"]->AsInt() : -1;
  for (TotalRankPlayerInfo& row : TotalRankInfosList) {
    if (row.PlayerInfo.ID != id) continue;
    row.Likes = likes;
    return;
  }
}

void EndGameConfig::InitConfig(const JsonLiteDB&) {
  counter_.emplace("ShowAdTimes", "timeStamp");
}

DayCounter& EndGameConfig::Counter() {
  // Both names must match those in InitConfig, or the counter used would depend on which of the
  // two ran first.
  if (!counter_) counter_.emplace("ShowAdTimes", "timeStamp");
  return *counter_;
}

rt::Task<> EndGameProxy::OpenQuery() {
  co_await OnQuery();
}

rt::Task<RPCResp> EndGameProxy::OnQuery() {
  RPCResp resp = co_await Req(EndGameConst::Query, JObject::New(), true);
  if (resp.Success()) EventManager::EndGame_GetEndInfoEvent.Trigger();
  co_return resp;
}

rt::Task<RPCResp> EndGameProxy::OnGetDayRank() {
  RPCResp resp = co_await Req(EndGameConst::GetDayRank, JObject::New(), true);
  // A failed ranking raises no event, so a caller that must react to the failure has to read the
  // returned reply.
  if (resp.Success()) EventManager::EndGame_OnGetDayRankEvent.Trigger({true});
  co_return resp;
}

rt::Task<RPCResp> EndGameProxy::OnGetTotalRank() {
  RPCResp resp = co_await Req(EndGameConst::GetTotalRank, JObject::New(), true);
  if (resp.Success()) EventManager::EndGame_OnGetTotalRankEvent.Trigger({true});
  co_return resp;
}

// The player is taken by value so that it lives in the coroutine's frame, whatever becomes of the
// caller's object.
rt::Task<RPCResp> EndGameProxy::OnLike(PlayerInfo player) {
  JObjectPtr params = JObject::New();
  params->Add("id", player.ID);
  co_return co_await Req(EndGameConst::Like, std::move(params), true);
}

rt::Task<RPCResp> EndGameProxy::OnStartGame(int day) {
  RPCResp resp = co_await Req(EndGameConst::StartGame, DayParam(day), true);
  if (resp.Success()) EventManager::EndGame_OnStartGameEvent.Trigger();
  co_return resp;
}

rt::Task<RPCResp> EndGameProxy::OnSuccess(int day, int64_t time) {
  JObjectPtr params = DayParam(day);
  // A minute is 600,000,000 ticks of 100 ns, and a 32-bit int would overflow after about 214
  // seconds, hence the 64-bit time.
  params->Add("time", time);
  co_return co_await Req(EndGameConst::Success, std::move(params), true);
}

rt::Task<RPCResp> EndGameProxy::OnFail(int day) {
  co_return co_await Req(EndGameConst::Fail, DayParam(day), true);
}

rt::Task<RPCResp> EndGameProxy::OnBuyTimes() {
  RPCResp resp = co_await Req(EndGameConst::BuyTicket, JObject::New(), true);
  if (!resp.Success()) co_return resp;
  Client* client = Client::Ins();
  const JObjectPtr result = ResultOf(resp);
  ItemInfoPtr coins =
      client && client->Bag ? client->Bag->AcquireItemInfo(ItemType::Coin) : nullptr;
  // A reply without "coin" falls back to the present amount. The balance is set before the refresh
  // event, so that its listeners read the new one.
  if (coins) coins->SetAmount(result["coin"]->OptInt(coins->Amount));
  EventManager::EndGame_OnRefreshInfoEvent.Trigger();
  StatEvent::每日残局_购买挑战.Trigger();
  co_return resp;
}

EndGameModel::EndGameModel() {
  auto vo = std::make_unique<EndGameVo>();
  auto proxy = std::make_unique<EndGameProxy>(*vo);
  auto config = std::make_unique<EndGameConfig>();
  // The plain pointers must be taken before the moves below empty the unique_ptrs. Moving a
  // unique_ptr does not move its object, so these pointers and the proxy's reference still point
  // to the registered parts.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

std::string_view EndGameModel::ModuleName() const {
  return "EndGameModel";
}

void EndGameModel::GameEnd(int reward, GameMode gameMode, int winSide, float passTimeStamp,
                           EndGameResultInfo resultInfo) {
  DayCounter& counter = config_->Counter();
  const int before = counter.Get();
  counter.Set(before + 1);
  // The values 1, 4 and 7 belong to the second, fifth and eighth game. The count has already moved
  // on, so a turn without an ad service is skipped, not put off to the next game.
  if (before % 3 == 1) {
    if (AdService* ads = Services::Ad<AdService>()) ads->ShowInter(AdsModule::OnlineGameOver);
  }
  DailyEndGameOverDialog::Show(reward, gameMode, winSide, passTimeStamp, std::move(resultInfo));
  if (winSide == 0) StatEvent::每日残局_挑战成功.Trigger();
}

}  // namespace xq
