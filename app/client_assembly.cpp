/*
 * Builds the program's wiring: one function lists the modules a client gets, the other hands that
 * list over and installs the callbacks through which the libraries reach each other. Most of the
 * work is storing functions that run later, and those look the client up when called, because none
 * exists yet at installation. The order of the install calls matters in places, since some
 * installers replace or extend what an earlier one set.
 */
#include "app/client_assembly.h"

#include <utility>

#include "app/ads_links.h"
#include "app/endgame_links.h"
#include "app/game_over_links.h"
#include "app/login_links.h"
#include "app/menu_board_links.h"
#include "app/model_links.h"
#include "app/network_hooks.h"
#include "app/resume_links.h"
#include "app/shop_links.h"
#include "app/table_links.h"
#include "core/account/login_module.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/services.h"
#include "core/client/system_module.h"
#include "core/client/timer_module.h"
#include "core/connection/network_module.h"
#include "core/menu/menu_links.h"
#include "core/native/native_module.h"
#include "core/player/bag_module.h"
#include "core/player/icon_module.h"
#include "core/player/item_module.h"
#include "core/player/player_hooks.h"
#include "core/player/player_module.h"
#include "core/player/skin_module.h"
#include "framework/http/curl_http_backend.h"
#include "framework/ui/widgets/tv_mode.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/analytics_module.h"
#include "platform/brenik/brenik_module.h"
#include "platform/gamecenter/zgame_center.h"
#include "platform/notification/notification_module.h"
#include "shop/activities/activity_model.h"
#include "shop/activities/flash_sales_model.h"
#include "shop/activities/lucky_turn_model.h"
#include "shop/activities/online_gift_model.h"
#include "shop/activities/sign_model.h"
#include "shop/activities/time_box_model.h"
#include "shop/payment/first_pay_model.h"
#include "shop/payment/iap_module.h"
#include "shop/payment/vip_model.h"
#include "shop/store/mall_board.h"
#include "shop/store/shop_module.h"
#include "social/friends/friend_module.h"
#include "social/rank/rank_model.h"
#include "social/rank/season_module.h"
#include "stall/stall_module.h"
#include "table/menu/main_board.h"
#include "watch/endgame/end_game_model.h"
#include "watch/records/watch_game_model.h"

namespace xq {

// The sequence of calls is the creation order, so a module's place in the list decides which
// others already exist when it is made. Player, for instance, comes after Network and Login but
// before Bag and Friend. Put a new module after those it needs at creation.
void AddClientModules(Client& c) {
  c.AddModule(c.System);
  c.AddModule(c.Native);
  c.AddModule(c.Ads);
  c.AddModule(c.Analytcs);
  c.AddModule(c.Network);
  c.AddModule(c.Login);
  c.AddModule(c.IAP);
  c.AddModule(c.Notification);
  c.AddModule(c.Timer);
  c.AddModule(c.Icon);
  c.AddModule(c.Player);
  c.AddModule(c.Stall);
  c.AddModule(c.Friend);
  c.AddModule(c.Activity);
  c.AddModule(c.EndGame);
  c.AddModule(c.Item);
  c.AddModule(c.TimeBox);
  c.AddModule(c.Bag);
  c.AddModule(c.Shop);
  c.AddModule(c.Skin);
  c.AddModule(c.OnlineGift);
  c.AddModule(c.LuckyTurn);
  c.AddModule(c.FlashSales);
  c.AddModule(c.Sign);
  c.AddModule(c.Brenik);
  c.AddModule(c.FirstPay);
  c.AddModule(c.VIP);
  c.AddModule(c.Season);
  c.AddModule(c.WatchGame);
  c.AddModule(c.Rank);
}

void InstallClientAssembly() {
  Client::InstallModuleAssembly(&AddClientModules);
  // The address is fetched through a callback because the configuration belongs to a client that
  // is made later; until then it reads as an empty string.
  ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(), {[] {
                           const Client* client = Client::Ins();
                           return client && client->Config ? client->Config->GameCenterURL
                                                           : std::string();
                         }});
  ClientConfig::InstallGameCenter(ZGameCenter::Link());
  // This fills a fresh set of network hooks, while InstallLoginLinks further down copies the
  // installed set and adds one more. Swapping the two would lose the added merge hook.
  InstallNetworkHooks();
  InstallTableLinks();
  InstallResumeLinks();
  InstallGameOverLinks();
  Services::InstallAdFactory([] { return std::make_unique<AdService>(); });
  InstallAdsLinks();
  // Has to follow InstallAdsLinks: both install the paid-player sources, and the answer that knows
  // the VIP time must be the one that stays.
  InstallModelLinks();
  // Counts as logged in only when a client and its network module exist and that module says so.
  TimerModule::SetLoginSource([] {
    const Client* client = Client::Ins();
    return client && client->Network && client->Network->IsLogin;
  });
  MenuLinks& menu = MenuLinks::Installed();
  menu.showMainBoard = &MainBoard::Show;
  menu.inMainBoard = &MainBoard::InMainBoard;
  menu.hideBanner = [] {
    if (Client* client = Client::Ins(); client && client->Ads) client->Ads->HideBanner();
  };
  InstallMenuBoardLinks();
  InstallEndGameLinks();
  InstallShopLinks();
  InstallLoginLinks();
  // The hooks are gathered in one local object, partly by AddVipTimeHooks, and installed in a
  // single step once complete.
  PlayerHooks hooks;
  hooks.showMall = [](int page, int childPage) { MallBoard::Show(page, childPage); };
  AddVipTimeHooks(hooks);
  hooks.appId = [] {
    const Client* client = Client::Ins();
    return client && client->Config ? client->Config->ZGameAppID : std::string();
  };
  PlayerHooks::Install(std::move(hooks));
  TvMode::SetSource([] {
    const Client* client = Client::Ins();
    return client && client->Config && client->Config->TVMode;
  });
}

}  // namespace xq
