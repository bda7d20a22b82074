#pragma once
// The pushes of the service "Friend" turned into events and notices, and the state that ties
// friend battles to the game table.

#include <map>
#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/rpc/rpc_router.h"

namespace xq {

class FriendModule : public BaseModule, public IRPCReceiver {
 public:
  // Each raised with one argument, the push request.
  static const ClientEvent EventOnRequest;
  static const ClientEvent EventOnAccept;
  static const ClientEvent EventOnRecvChat;
  static const ClientEvent EventOnReceiveCoin;
  static const ClientEvent EventFriendLeave;

  std::string_view ModuleName() const override;
  // Registers the pushes again on every connect.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  void Destroy() override;

  std::map<int, bool> InviteBattleRooms;  // the friend-battle desks the player may sit at
  int FriendInviteId = -1;                // the stranger invited to the current battle

  // Binds the push handlers under "Friend", replacing earlier bindings.
  void RegisterPushes(RPCRouter& router);
  void RPCMethods(RPCInvokeTable& table) override;

  void OnRequest(const RPCReqPtr& req);
  void OnAccept(const RPCReqPtr& req);
  void onRefuse(const RPCReqPtr& req);
  void OnRecvChat(const RPCReqPtr& req);
  void OnReceiveCoin(const RPCReqPtr& req);
  void OnInviteBattle(const RPCReqPtr& req);
  // A desk without an integer "desk" throws before anything changes.
  void OnInviteBattleRefuse(const RPCReqPtr& req);

 private:
  ListenerHandle onConnect_{};
  bool listening_ = false;
};

}  // namespace xq
