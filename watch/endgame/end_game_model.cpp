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
  if (action == "EndGame.StartGame") {
    NickName = result["nickname"]->OptString();
    FastTime = result["fastTime"]->OptLong(0);
  } else if (action == "EndGame.BuyTicket") {
    DailyTotal = result["dailyTotal"]->OptInt(DailyTotal);
  }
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
