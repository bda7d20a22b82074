/*
 * Receives the pushes of the "Friend" service and turns them into events, tips and dialogs. Init
 * only listens for connects; each connect binds the handlers to the router of the current socket,
 * which then calls them by name with the push request. A refused battle invitation also clears the
 * desk's entry and leaves the game table if that desk is on screen.
 */
#include "social/friends/friend_module.h"

#include <any>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/rpc/rpc_req.h"
#include "core/rpc/ws_client.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "social/friends/battle_dialog.h"
#include "social/friends/friend_chat_board.h"
#include "table/game/open_table.h"

namespace xq {

const ClientEvent FriendModule::EventOnRequest;
const ClientEvent FriendModule::EventOnAccept;
const ClientEvent FriendModule::EventOnRecvChat;
const ClientEvent FriendModule::EventOnReceiveCoin;
const ClientEvent FriendModule::EventFriendLeave;

namespace {

constexpr const char* kService = "Friend";

void Tip(const std::string& text) {
  CommonTip::Show(text);
}

}  // namespace

std::string_view FriendModule::ModuleName() const {
  return "FriendModule";
}

void FriendModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  // The router is reached through the connection's socket, so the handlers are bound on connect
  // and not here; `done` is called without waiting for one.
  onConnect_ = NetworkModule::EvtConnect.Register([this](const ClientEvent&, const EventArgs&) {
    const Client* client = Client::Ins();
    if (client && client->Network && client->Network->Ws) {
      RegisterPushes(client->Network->Ws->Router);
    }
  });
  listening_ = true;
  done();
}

void FriendModule::Destroy() {
  // `onConnect_` holds a real registration only after Init, so the flag keeps a Destroy without
  // Init, or a second one, from removing a listener that is not there.
  if (listening_) NetworkModule::EvtConnect.Remove(onConnect_);
  listening_ = false;
}

void FriendModule::RegisterPushes(RPCRouter& router) {
  router.Register(kService, *this);
}

// The strings are the names the pushes are looked up by, so their spelling matters, including the
// small first letter of "onRefuse".
void FriendModule::RPCMethods(RPCInvokeTable& table) {
  table.Add("OnRequest", this, &FriendModule::OnRequest);
  table.Add("OnAccept", this, &FriendModule::OnAccept);
  table.Add("onRefuse", this, &FriendModule::onRefuse);
  table.Add("OnRecvChat", this, &FriendModule::OnRecvChat);
  table.Add("OnReceiveCoin", this, &FriendModule::OnReceiveCoin);
  table.Add("OnInviteBattle", this, &FriendModule::OnInviteBattle);
  table.Add("OnInviteBattleRefuse", this, &FriendModule::OnInviteBattleRefuse);
}

void FriendModule::OnRequest(const RPCReqPtr& req) {
  EventOnRequest.Trigger({req});
  Tip(LocalizedUtil::ToLocalized("MOD_FRIEND_ON_REQUEST"));
}

void FriendModule::OnAccept(const RPCReqPtr& req) {
  // Read before the event, so if the name cannot be read, listeners hear nothing of the push.
  const std::string name = req->Param["name"]->AsString();
  EventOnAccept.Trigger({req});
  Tip(LocalizedUtil::ToLocalized("MOD_FRIEND_ON_ACCEPT", name));
}

void FriendModule::onRefuse(const RPCReqPtr& req) {
  Tip(LocalizedUtil::ToLocalized("MOD_FRIEND_ON_REFUSE", req->Param["name"]->AsString()));
}

void FriendModule::OnRecvChat(const RPCReqPtr& req) {
  EventOnRecvChat.Trigger({req});
  // Listeners get the message either way; the tip is left out while a chat board exists, whoever
  // its partner is.
  if (!FriendChatBoard::Ins) Tip(LocalizedUtil::ToLocalized("MOD_FRIEND_ON_RECV_CHAT"));
}

void FriendModule::OnReceiveCoin(const RPCReqPtr& req) {
  EventOnReceiveCoin.Trigger({req});
}

void FriendModule::OnInviteBattle(const RPCReqPtr& req) {
  BattleDialog::Show(req->Param);
}

void FriendModule::OnInviteBattleRefuse(const RPCReqPtr& req) {
  const int desk = req->Param["desk"]->AsInt();
  // Erasing a desk that has no entry does nothing, so a repeated refusal does no harm here.
  InviteBattleRooms.erase(desk);
  const OpenTable* table = OpenTable::Shown;
  // The menu is touched only when the shown table is on the refused desk; a player at another desk
  // stays there and just gets the alert.
  if (table && table->OnDesk(desk) && table->Group) {
    if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) {
      // Two steps in this order: first back to the table's own group, dropping what was opened
      // above it, then one step further to leave the table itself.
      menu->BackTo(table->Group, true);
      menu->Back(true);
    }
  }
  CommonDialog::Alert(LocalizedUtil::ToLocalized("MOD_FRIEND_ON_INVITE_BATTLE_REFUSE"), {});
}

}  // namespace xq
