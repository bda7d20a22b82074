#pragma once
// What both game-over dialogs reach of the table and the services: the table's hooks, going
// back to the table's group, the rewarded video, the advert coin grant, tips and analytics.

#include <functional>
#include <string>

#include "platform/analytics/stat_event.h"

namespace rt {
class Button;
}

namespace xq {

class GameEventState;

// The services the result dialogs reach: the composition root installs them. Not installed:
// no video is ready, a grant fails, nothing is offered or counted.
struct GameOverServices {
  static inline std::function<bool()> VideoReady;
  // Plays a rewarded video that needs the game server; `watched` runs once it was seen to
  // the end.
  static inline std::function<void(std::function<void()> watched)> ShowVideo;
  // The advert coin reward paid by the game server, without a tip.
  static inline std::function<void(int amount, std::function<void(bool ok)> onDone)> GrantAdCoins;
  // Asks the flash-sale service whether the main menu is to offer its sale.
  static inline std::function<void()> FlashSaleOnShow;
  // The review request: the outcome extends or resets its win streak; Show asks for a review
  // when the streak and its own rules allow.
  static inline std::function<void(bool won)> PraiseSetWinCount;
  static inline std::function<void()> PraiseShow;
};

namespace game_over {

// The hook object of the shown table; null without one.
GameEventState* Hooks();
// Closes every dialog above the table, this one included.
void BackToTable();
void ShowBanner();
// No video ready: the tip "No_Video_See" and false.
bool VideoReady();
void PlayVideo(std::function<void()> watched);
// Granted without a tip; `onDone` may be empty.
void GrantAdCoins(int amount, std::function<void(bool ok)> onDone);
void Tip(const std::string& key);
void Track(const StatEvent& event, const StatParams& params = {});
// Greys the button out for good, its label in the spent colour.
void DisableSpent(rt::Button& button);

}  // namespace game_over
}  // namespace xq
