#include "social/friends/friend_module.h"

namespace xq {

const ClientEvent FriendModule::EventOnRequest;
const ClientEvent FriendModule::EventOnAccept;
const ClientEvent FriendModule::EventOnRecvChat;
const ClientEvent FriendModule::EventOnReceiveCoin;
const ClientEvent FriendModule::EventFriendLeave;

std::string_view FriendModule::ModuleName() const {
  return "FriendModule";
}

}  // namespace xq
