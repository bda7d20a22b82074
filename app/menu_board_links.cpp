#include "app/menu_board_links.h"

#include <vector>

#include "social/friends/friend_module.h"
#include "table/menu/menu_services.h"

namespace xq {

void InstallMenuBoardLinks() {
  MenuServices& menu = MenuServices::Installed();
  menu.friendEvents = [] {
    return std::vector<const ClientEvent*>{&FriendModule::EventOnAccept,
                                           &FriendModule::EventOnRecvChat,
                                           &FriendModule::EventOnRequest};
  };
}

}  // namespace xq
