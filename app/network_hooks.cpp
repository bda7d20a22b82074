/*
 * Gives the connection layer its way to the login, player, bag and item modules, and the item
 * model its way back to the network. The connection calls the hooks once a client is running, so
 * they use its modules without null checks. Both hook sets are built locally and installed whole.
 */
#include "app/network_hooks.h"

#include <utility>

#include "app/model_links.h"
#include "core/account/login_module.h"
#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/menu/start_board.h"
#include "core/player/bag_module.h"
#include "core/player/item_hooks.h"
#include "core/player/item_module.h"
#include "core/player/player_module.h"
#include "framework/ui/stack/mod_menu.h"

namespace xq {
namespace {

Client& Ins() {
  return *Client::Ins();
}

}  // namespace

void InstallNetworkHooks() {
  NetworkModule::Hooks hooks;
  hooks.getLoginData = [] { return Ins().Login->LoginData; };
  hooks.setLoginData = [](JObjectPtr data) { Ins().Login->LoginData = std::move(data); };
  hooks.login = [](bool isAuto, std::function<void(JObjectPtr)> cb) {
    Ins().Login->Login(isAuto, std::move(cb));
  };
  hooks.playerId = [] { return Ins().Player->ID; };
  hooks.loggedOut = [] { return Ins().Player->LoginOut; };
  // The order counts: the account comes first, the seasons next, then the endgame part, the bag
  // and the paid state. The player's own info is initialised last, when all of these are in place.
  hooks.applyLogin = [](const JObjectPtr& result) {
    PlayerModule& player = *Ins().Player;
    player.ApplyLoginAccount(result);
    ApplyLoginSeasons(result);
    player.ApplyLoginEndGame(result);
    Ins().Bag->InitInfo(result["bag"]->OptObject());
    ApplyLoginPaidState(result);
    player.Me.InitInfo();
  };
  hooks.mergeLocalItems = [](std::function<void(bool)> done) {
    Ins().Item->MergeLocalItemInfo(std::move(done));
  };
  hooks.refreshProfile = [] { Ins().Player->Me.InitInfo(); };
  hooks.setProfile = [](const JObjectPtr& result) { Ins().Player->ApplyLoginProfile(result); };
  hooks.backToStart = [] {
    // Does nothing until both the menu stack and the start screen's group exist.
    if (ZUI::ModMenu::Ins && StartBoard::Group) ZUI::ModMenu::Ins->BackTo(StartBoard::Group, true);
  };
  NetworkModule::InstallHooks(std::move(hooks));

  ItemHooks items;
  items.request = [](const std::string& action, JObjectPtr param, OnRPCResp onDone) {
    Ins().Network->Req(action, std::move(param), true, std::move(onDone), false, true);
  };
  items.renamed = [](const std::string& name) {
    // The name is set before saving, so that the saved info carries the new one.
    Ins().Player->Me.Name = name;
    Ins().Player->SaveMyInfo();
  };
  ItemHooks::Install(std::move(items));
}

}  // namespace xq
