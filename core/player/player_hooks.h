#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace xq {

// What the local player's requests reach above the client core, installed by whoever
// assembles the client. A hook not installed does nothing: the mall stays shut, the VIP time
// reads 0 and is not kept, the app id is empty.
struct PlayerHooks {
  // Opens the mall on a page and child page (the coin page is 2, 0).
  std::function<void(int page, int childPage)> showMall;
  // The VIP time left, in seconds, and the one a pay-order result sets.
  std::function<int64_t()> vipTime;
  std::function<void(int64_t seconds)> setVipTime;
  // The game-center app id, sent with the pay-order check.
  std::function<std::string()> appId;

  static void Install(PlayerHooks hooks);
  static const PlayerHooks& Get();

  // The installed hooks, or their "nothing" when not installed.
  static void ShowMall(int page, int childPage);
  static int64_t VipTime();
  static void SetVipTime(int64_t seconds);
  static std::string AppId();
};

}  // namespace xq
