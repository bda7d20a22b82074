#include "watch/endgame/end_game_model.h"

#include <utility>

#include "core/client/client.h"
#include "core/client/event_manager.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "core/rpc/rpc_resp.h"
#include "framework/json/jobject.h"
#include "platform/analytics/stat_event.h"
#include "watch/endgame/end_game_level.h"

namespace xq {

namespace {

// The reply's result object; an empty one when the result is none or not an object.
JObjectPtr ResultOf(const RPCResp& resp) {
  return resp.Ret->OptObject();
}

}  // namespace

void EndGameVo::DispatchReq(const std::string& action, const RPCResp& resp) {
  if (!resp.Success()) return;
  const JObjectPtr result = ResultOf(resp);
  if (action == "EndGame.Query") {
    // Read whole before anything is kept, so that a bad reply leaves the day as it was.
    const int day = result["day"]->AsInt();
    const JObjectPtr board = JToken::Parse(result["chessboard"]->AsString())->AsObject();
    // The stand-in server has no day's puzzle: an object without "FEN" is an empty day.
    std::string fen = board["FEN"]->OptString("");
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
  } else if (action == "EndGame.StartGame") {
    NickName = result["nickname"]->OptString();
    FastTime = result["fastTime"]->OptLong(0);
  } else if (action == "EndGame.BuyTicket") {
    DailyTotal = result["dailyTotal"]->OptInt(DailyTotal);
  }
}

rt::Task<RPCResp> EndGameProxy::OnQuery() {
  RPCResp resp = co_await Req("EndGame.Query", JObject::New(), true);
  if (resp.Success()) EventManager::EndGame_GetEndInfoEvent.Trigger();
  co_return resp;
}

rt::Task<RPCResp> EndGameProxy::OnStartGame(int day) {
  JObjectPtr params = JObject::New();
  params->Add("day", day);
  RPCResp resp = co_await Req("EndGame.StartGame", std::move(params), true);
  if (resp.Success()) EventManager::EndGame_OnStartGameEvent.Trigger();
  co_return resp;
}

rt::Task<RPCResp> EndGameProxy::OnBuyTimes() {
  RPCResp resp = co_await Req("EndGame.BuyTicket", JObject::New(), true);
  if (!resp.Success()) co_return resp;
  Client* client = Client::Ins();
  const JObjectPtr result = ResultOf(resp);
  ItemInfoPtr coins =
      client && client->Bag ? client->Bag->AcquireItemInfo(ItemType::Coin) : nullptr;
  if (coins) coins->SetAmount(result["coin"]->OptInt(coins->Amount));
  EventManager::EndGame_OnRefreshInfoEvent.Trigger();
  StatEvent::每日残局_购买挑战.Trigger();
  co_return resp;
}

EndGameModel::EndGameModel() {
  auto vo = std::make_unique<EndGameVo>();
  auto proxy = std::make_unique<EndGameProxy>(*vo);
  vo_ = vo.get();
  proxy_ = proxy.get();
  RegisterVPC(std::move(vo), std::move(proxy), nullptr);
}

std::string_view EndGameModel::ModuleName() const {
  return "EndGameModel";
}

}  // namespace xq
