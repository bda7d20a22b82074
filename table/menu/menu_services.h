#pragma once
// What the main menu reaches above the game table: the boards and dialogs its buttons open
// and the state of the features whose badges it shows. The composition root installs them;
// a hook not installed opens nothing, reads as empty or no, and is never called back.

#include <functional>
#include <string>
#include <vector>

namespace xq {

class ClientEvent;
class NotifyMark;

struct MenuServices {
  // Boards and dialogs; each opens its screen on the main stack.
  std::function<void()> showDailySign, showBattleSelect, showRankDialog, showBookBoard,
      showFollowBoard, showEndGame, showFriendBoard, showOnlineGift, showFirstPay, showGuideMobile,
      showLocation;
  std::function<void(int page)> showActivity;
  std::function<void(const std::string& name)> showChangeNick;
  // Opens the daily sign-in when it is due.
  std::function<void()> signShow;
  // Re-sends pending payment results.
  std::function<void()> updatePayResults;

  // The stalls deleted since the last login, in the stall module's order.
  std::function<std::vector<int>()> deletedStalls;
  std::function<int()> curSeason;
  std::function<bool()> seasonRedPoint;
  // The shop's notice mark; null while there is no shop.
  std::function<NotifyMark*()> shopMark;
  // The friend module's events after which the new-message marks are checked again.
  std::function<std::vector<const ClientEvent*>()> friendEvents;

  // The flash sale: whether it may be offered, its query (done gets whether it succeeded)
  // and its dialog.
  std::function<bool()> flashSaleCanShow;
  std::function<void(std::function<void(bool ok)> done)> flashSaleQuery;
  std::function<void()> showFlashSale;

  static MenuServices& Installed();
};

}  // namespace xq
