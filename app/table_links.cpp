/*
 * Fills the table's service slots with functions that reach the bag, shop, network, adverts,
 * analytics and daily endgame, and gives the engine its opening book. The table code thus calls
 * these features without knowing their modules. Providers are looked up on every call, so the
 * links can be installed before the client exists. When a provider is missing, counts are 0,
 * callbacks report failure at once and the remaining actions do nothing.
 */
#include "app/table_links.h"

#include <optional>
#include <string>
#include <utility>

#include "core/client/client.h"
#include "core/client/services.h"
#include "core/connection/network_module.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "engine/book.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/update/uresources.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/stat_event.h"
#include "runtime/assets/text_asset.h"
#include "shop/payment/vip_model.h"
#include "shop/store/mall_board.h"
#include "stall/stall_main_board.h"
#include "table/game/table_services.h"
#include "table/menu/main_board.h"
#include "table/online/online_select_board.h"
#include "watch/endgame/end_game_model.h"

namespace xq {
namespace {

EndGameModel* EndGame() {
  Client* client = Client::Ins();
  return client ? client->EndGame : nullptr;
}

// Null when there is no client or no bag; callers also treat a null from the bag as holding none
// of that item.
ItemInfoPtr Held(ItemType type) {
  Client* client = Client::Ins();
  return client && client->Bag ? client->Bag->AcquireItemInfo(type) : nullptr;
}

// Back where the desk was entered from: the stall hall for a stall desk, else the lobby; the
// main menu, below every table, when that screen is closed.
void LeaveDesk(bool stallDesk) {
  // The fallback skips the other hall: a stall desk whose stall hall is closed goes to the main
  // menu, even if the lobby is open. With no main menu either, nothing happens.
  const ZUI::UIGroupPtr entered = stallDesk ? StallMainBoard::Group : OnlineSelectBoard::Group;
  const ZUI::UIGroupPtr target = entered ? entered : MainBoard::Group;
  if (target && ZUI::ModMenu::Ins) ZUI::ModMenu::Ins->BackTo(target, true);
}

}  // namespace

void InstallTableLinks() {
  TableServices::TipCardCount = [] {
    const ItemInfoPtr cards = Held(ItemType::TipCard);
    return cards ? cards->Amount : 0;
  };
  TableServices::UseTipCard = [](std::function<void(bool)> done) {
    const ItemInfoPtr cards = Held(ItemType::TipCard);
    if (!cards) return done(false);
    cards->Use(1, {}, std::move(done));
  };
  TableServices::UndoCardCount = [] {
    const ItemInfoPtr cards = Held(ItemType::BackCard);
    return cards ? cards->Amount : 0;
  };
  // The callback takes a number instead of a bool: the used item's ID on success, 0 on failure or
  // when the item has no Data.
  TableServices::UseUndoCard = [](std::function<void(int)> done) {
    const ItemInfoPtr cards = Held(ItemType::BackCard);
    if (!cards) return done(0);
    // Read before the card is used, so the callback needs just this number and not the item, whose
    // amount or data may have changed by then.
    const int id = cards->Data ? cards->Data->ID : 0;
    cards->Use(1, {}, [id, done = std::move(done)](bool ok) { done(ok ? id : 0); });
  };
  TableServices::ShowMall = [](int index, int childIndex) { MallBoard::Show(index, childIndex); };
  TableServices::IsVip = [] {
    const Client* client = Client::Ins();
    return client && client->VIP && client->VIP->IsVip();
  };
  TableServices::Coins = []() -> int64_t {
    const ItemInfoPtr coins = Held(ItemType::Coin);
    return coins ? coins->Amount : 0;
  };
  TableServices::ShowBanner = [] {
    Client* client = Client::Ins();
    if (client && client->Ads) client->Ads->ShowBanner("");
  };
  TableServices::ShowInterstitial = [](const std::string& placement) {
    if (AdService* ads = Services::Ad<AdService>()) ads->ShowInter(placement);
  };
  TableServices::Request = [](const std::string& route, JObjectPtr params,
                              std::function<void(bool)> done) {
    Client* client = Client::Ins();
    if (!client || !client->Network) return done(false);
    // The caller learns success or failure alone; the reply's content and error text are dropped
    // here.
    client->Network->Req(route, std::move(params), true,
                         [done = std::move(done)](const RPCResp& resp) { done(resp.Success()); });
  };
  TableServices::LeaveDesk = &LeaveDesk;
  TableServices::Track = [](const std::string& event, const TableServices::TrackParams& params) {
    // Finds the event by its ID and stops at the first match. A name that matches no known event
    // is dropped without a log line or an error.
    for (const StatEvent* known : StatEvent::All()) {
      if (known->Id() != event) continue;
      StatParams values;
      for (const auto& [name, value] : params) values.emplace_back(name, value);
      // Events without parameters go through the plain Trigger, not the one taking a list.
      values.empty() ? known->Trigger() : known->Trigger(values);
      return;
    }
  };
  // The pointer leads into the model itself, so it must not be kept beyond the model's life; null
  // means there is no model.
  TableServices::DailyDay = []() -> DailyEndGameDay* {
    EndGameModel* model = EndGame();
    return model ? &model->vo() : nullptr;
  };
  TableServices::StartDailyGame = [](int day) {
    // Started and left to run: the caller gets no result back from this slot, and without a model
    // the call does nothing.
    if (EndGameModel* model = EndGame()) rt::Spawn(model->proxy().OnStartGame(day), Client::Ins());
  };
  TableServices::BuyDailyTimes = [] {
    if (EndGameModel* model = EndGame()) rt::Spawn(model->proxy().OnBuyTimes(), Client::Ins());
  };
  // Hands the engine a function, not the text, so the asset is loaded when the engine asks for it.
  // A missing asset gives nullopt, which differs from an empty book; the text is returned as the
  // engine's own string.
  engine::CChessBook::SetSource([]() -> std::optional<std::string> {
    const auto book = UResources::Load<rt::TextAsset>("book_data");
    if (!book) return std::nullopt;
    return book->text();
  });
}

}  // namespace xq
