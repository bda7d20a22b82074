/*
 * Fills the main menu's table of callbacks: some open a board or dialog, others report the state
 * behind its badges and lists. All write into the one installed MenuServices object, which
 * InstallEndGameLinks also adds to, so this function sets its own entries and leaves the rest
 * alone. The state callbacks read the modules afresh on each call and give a neutral value when a
 * module is absent.
 */
#include "app/menu_board_links.h"

#include <string>
#include <utility>
#include <vector>

#include "core/account/kv_pass_login.h"
#include "core/client/client.h"
#include "core/player/player_hooks.h"
#include "shop/activities/activity_board.h"
#include "shop/activities/daily_sign_dialog.h"
#include "shop/activities/online_gift_dialog.h"
#include "shop/payment/first_pay_dialog.h"
#include "shop/store/mall_board.h"
#include "shop/store/shop_module.h"
#include "social/friends/change_nick_dialog.h"
#include "social/friends/follow_board.h"
#include "social/friends/friend_board.h"
#include "social/friends/friend_module.h"
#include "social/friends/location_dialog.h"
#include "social/rank/battle_select_board.h"
#include "social/rank/rank_dialog.h"
#include "social/rank/season_module.h"
#include "stall/stall_module.h"
#include "table/menu/guide_mobile_dialog.h"
#include "table/menu/menu_services.h"
#include "watch/records/book_board.h"

namespace xq {

void InstallMenuBoardLinks() {
  MenuServices& menu = MenuServices::Installed();
  menu.showDailySign = [] { DailySignDialog::Show(); };
  menu.showBattleSelect = [] { BattleSelectBoard::Show(); };
  menu.showRankDialog = [] { RankDialog::Show(); };
  menu.showBookBoard = [] { BookBoard::Show(); };
  menu.showFollowBoard = [] { FollowBoard::Show(); };
  menu.showFriendBoard = [] { FriendBoard::Show(); };
  menu.showOnlineGift = [] { OnlineGiftDialog::Show(); };
  menu.showFirstPay = [] { FirstPayDialog::Show(); };
  menu.showGuideMobile = [] { GuideMobileDialog::Show(); };
  menu.deletedStalls = [] {
    const StallModule* stall = StallModule::Current();
    // With no stall module the list is empty, so the caller needs no separate check.
    return stall ? stall->DeletedStalls : std::vector<int>{};
  };
  // The keys are read when the dialog asks for them, so a pass obtained after installation is
  // still seen.
  GuideMobileDialog::AccountPass = [] {
    return GuideMobileDialog::PassKeys{KVPassLogin::AppID, KVPassLogin::Token};
  };
  menu.showLocation = [] { LocationDialog::Show(); };
  menu.showActivity = [](int page) { ActivityBoard::Show(page); };
  menu.showChangeNick = [](const std::string& name) { ChangeNickDialog::Show(name); };
  menu.curSeason = [] {
    const Client* client = Client::Ins();
    // Season 0 stands for no client or no season module.
    return client && client->Season ? client->Season->CurSeason : 0;
  };
  menu.seasonRedPoint = [] {
    const Client* client = Client::Ins();
    return client && client->Season && client->Season->ShowRedPoint();
  };
  menu.shopMark = []() -> NotifyMark* {
    Client* client = Client::Ins();
    // Hands out a pointer into the shop module, not a copy. It is null without a shop and must not
    // be kept beyond the module's life.
    return client && client->Shop ? &client->Shop->NotifyMark : nullptr;
  };
  menu.friendEvents = [] {
    // These events are static members, so their addresses are valid even before a client exists.
    return std::vector<const ClientEvent*>{&FriendModule::EventOnAccept,
                                           &FriendModule::EventOnRecvChat,
                                           &FriendModule::EventOnRequest};
  };
}

}  // namespace xq
