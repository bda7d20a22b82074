/*
 * Sends the local player's requests along two paths. Uploads go straight to the network module and
 * are dropped while logged out; rewards and the pay-order check go through the installed item
 * request hook. A reward reply carries a new total, not a gain, so it is set on the record. Reply
 * handlers do not hold on to the player module but look up what they need through the client when
 * they run.
 */
#include <memory>
#include <utility>

#include "core/client/client.h"
#include "core/connection/connect_dialog.h"
#include "core/connection/network_module.h"
#include "core/native/native_module.h"
#include "core/player/item_hooks.h"
#include "core/player/item_info.h"
#include "core/player/item_module.h"
#include "core/player/player_hooks.h"
#include "core/player/player_module.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/widgets/tv_mode.h"

namespace xq {
namespace {

NetworkModule* LoggedInNetwork() {
  Client* client = Client::Ins();
  NetworkModule* network = client ? client->Network : nullptr;
  // A network module that exists but is not logged in also counts as none, so callers need a
  // single null test.
  return network && network->IsLogin ? network : nullptr;
}

ItemModule* Items() {
  Client* client = Client::Ins();
  return client ? client->Item : nullptr;
}

// Sends without the busy indicator and forgets the reply; nothing while logged out.
void Upload(const char* action, const char* key, JTokenPtr value) {
  NetworkModule* network = LoggedInNetwork();
  if (!network) return;
  const JObjectPtr param = JObject::New();
  param->Set(key, std::move(value));
  network->Req(action, param, false, nullptr, false, true);
}

// Sends a reward request whose successful reply is the item's new total, applied to the bag
// before `after` hears the reply.
void Reward(const char* action, JObjectPtr param, std::function<void(const RPCResp&)> after) {
  SendItemRequest(action, std::move(param), [after = std::move(after)](const RPCResp& resp) {
    if (resp.Success()) {
      // Runs even when the caller passed no callback, so the bag stays in step with the server.
      if (ItemModule* items = Items()) items->SetAmount(resp.Ret->AsObject());
    }
    if (after) after(resp);
  });
}

JObjectPtr AmountParam(int amount) {
  const JObjectPtr param = JObject::New();
  param->Add("amount", amount);
  return param;
}

bool SameEntries(const JObjectPtr& progress, const JObjectPtr& compare) {
  // With equal counts one direction is enough: a chapter found only in `compare` leaves one of
  // `progress` without a partner. For {1: 3, 2: 5} against {1: 3, 2: 4} the loop stops at chapter
  // 2 and returns false.
  if (compare->Count() != progress->Count()) return false;
  for (const auto& [chapter, level] : *progress) {
    if (!JToken::Equal(level.get(), compare[chapter].get())) return false;
  }
  return true;
}

}  // namespace

void PlayerModule::UploadLocal() const {
  Upload("User.UploadLocal", "local", JToken::Create(Local.value_or("")));
}

void PlayerModule::UploadEndGame(const JObjectPtr& compare) const {
  // Without `compare` there is nothing to measure against, so the progress is sent.
  if (compare && SameEntries(UnlockedEndGame, compare)) return;
  Upload("User.UploadEndGame", "info", UnlockedEndGame);
}

void PlayerModule::CheckCoin(int cost, std::function<void(bool enough)> onDone,
                             bool isOpenTip) const {
  // A missing coin record counts as 0 coins. An exact match is enough: 100 coins cover a cost of
  // 100. Nothing is deducted here.
  const bool enough = (Me.Coin ? Me.Coin->Amount : 0) >= cost;
  if (!enough) {
    if (TvMode::IsOn()) {
      CommonTip::Show(LocalizedUtil::t("UI_PlayerModule_CostCoin_NoEnough"));
    } else if (isOpenTip) {
      CommonDialog::Confirm(
          LocalizedUtil::t("MOD_PLAYER_CHECK_COIN"), [] { PlayerHooks::ShowMall(2, 0); }, nullptr,
          true);
    }
  }
  // The answer is given once, also after a shortage; opening the mall from the confirm does not
  // check again.
  if (onDone) onDone(enough);
}

void PlayerModule::GetAdBamboo() {
  SendItemRequest("User.GetAdBamboo", nullptr, [](const RPCResp& resp) {
    Client* client = Client::Ins();
    if (!resp.Success() || !client || !client->Player) return;
    const int total = resp.Ret->AsInt();
    const ItemInfoPtr& bamboo = client->Player->Me.Bamboo;
    // Must be read before SetAmount overwrites it. The reply is the bare total, so the tip gets
    // the difference: 120 before and 150 after shows 30.
    const int before = bamboo ? bamboo->Amount : 0;
    if (bamboo) bamboo->SetAmount(total);
    CommonTip::Show(LocalizedUtil::t("GetBamBoo", total - before));
  });
}

void PlayerModule::GetAdCoinReward(int amount, bool showTip, std::function<void(bool ok)> onDone) {
  Reward("User.GetAdCoinReward", AmountParam(amount),
         [amount, showTip, onDone = std::move(onDone)](const RPCResp& resp) {
           // The tip shows the amount that was asked for, not a difference taken from the reply.
           if (resp.Success() && showTip)
             CommonTip::Show(LocalizedUtil::t("Get_Some_Money", amount));
           if (onDone) onDone(resp.Success());
         });
}

void PlayerModule::GetAdBambooReward(int amount, std::function<void(bool ok)> onDone) {
  Reward("User.GetAdBambooReward", AmountParam(amount),
         [onDone = std::move(onDone)](const RPCResp& resp) {
           if (onDone) onDone(resp.Success());
         });
}

void PlayerModule::GetLocalGameReward(const std::string& key,
                                      std::function<void(bool ok, ItemInfoPtr reward)> onDone) {
  const JObjectPtr param = JObject::New();
  param->Add("key", key);
  Reward("User.LocalGameReward", param, [onDone = std::move(onDone)](const RPCResp& resp) {
    if (!onDone) return;
    if (!resp.Success()) return onDone(false, nullptr);
    // The caller gets a separate object built from the reply, not the bag's record. Its Amount is
    // the new total; a gain is found in Change, if the reply reports one.
    onDone(true, std::make_shared<ItemInfo>(resp.Ret->AsObject()));
  });
}

void PlayerModule::GetReviewReward(std::function<void(bool ok)> onDone) {
  Reward("User.ReviewReward", nullptr, [onDone = std::move(onDone)](const RPCResp& resp) {
    if (onDone) onDone(resp.Success());
  });
}

void PlayerModule::GetPayResult(std::function<void(bool got)> cb) {
  // The placeholder profile has the id -1, so before a first login the call ends here without a
  // request.
  if (Me.ID <= 0) {
    if (cb) cb(false);
    return;
  }
  // The id is copied now, so the request names the player who asked even if the profile is reset
  // before the dialog lets it through.
  ConnectDialog::Show([id = Me.ID, cb = std::move(cb)] {
    const JObjectPtr param = JObject::New();
    param->Add("uid", id);
    param->Add("appId", PlayerHooks::AppId());
    Client* client = Client::Ins();
    param->Add("pkgType", client && client->Native ? client->Native->GetPkgType() : "");
    SendItemRequest("COrder.GetPayOrderResult", param, [cb](const RPCResp& resp) {
      if (!resp.Success()) {
        if (cb) cb(false);
        return;
      }
      // A reply without its list of rewards delivered none.
      const JArrayPtr rewards = resp.Ret["rewards"]->OptArray();
      // A reply without "vip" falls back to the time left, so it does not count as a gain and the
      // stored time is kept.
      const int64_t vip = resp.Ret["vip"]->OptLong(PlayerHooks::VipTime());
      // The comparison has to come before SetVipTime below, which replaces the value it reads.
      // With 3600 seconds left, a reply of 7200 gives true, while 3600 and an empty list give
      // false. The callback runs before the rewards reach the bag, so it cannot read the new
      // totals there.
      if (cb) cb(rewards->Count() > 0 || PlayerHooks::VipTime() < vip);
      if (ItemModule* items = Items()) {
        for (const JTokenPtr& reward : *rewards) items->SetAmount(reward->AsObject());
      }
      // Stands outside the item module's check, so the VIP time is stored even when there is no
      // catalogue to apply rewards through.
      PlayerHooks::SetVipTime(vip);
    });
  });
}

}  // namespace xq
