/*
 * Connects the result dialogs to the menu stack, the table and the installed service callbacks.
 * Each callback is tested before it is called, so one that is not installed ends in no action, a
 * false answer or a failed grant instead of a call on an empty function.
 */
#include "table/online/game_over_links.h"

#include <utility>

#include "core/client/client.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/ui_grey.h"
#include "platform/ads/ads_module.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "table/board/game_board.h"
#include "table/game/cchess.h"

namespace xq::game_over {

namespace {
constexpr rt::Color kSpentLabel{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
}

GameEventState* Hooks() {
  return CChess::TableHooks;
}

void BackToTable() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins; menu && GameBoard::Group)
    menu->BackTo(GameBoard::Group, true);
}

void ShowBanner() {
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->ShowBanner("");
}

bool VideoReady() {
  if (GameOverServices::VideoReady && GameOverServices::VideoReady()) return true;
  Tip("No_Video_See");
  return false;
}

// Without an installed player `watched` is dropped uncalled, so a reward belongs inside it and not
// after this call.
void PlayVideo(std::function<void()> watched) {
  if (GameOverServices::ShowVideo) GameOverServices::ShowVideo(std::move(watched));
}

// With no service installed `onDone` hears false at once, before this returns; callers must be
// ready for that.
void GrantAdCoins(int amount, std::function<void(bool ok)> onDone) {
  if (GameOverServices::GrantAdCoins)
    GameOverServices::GrantAdCoins(amount, std::move(onDone));
  else if (onDone)
    onDone(false);
}

void Tip(const std::string& key) {
  CommonTip::Show(LocalizedUtil::t(key));
}

void Track(const StatEvent& event, const StatParams& params) {
  params.empty() ? event.Trigger() : event.Trigger(params);
}

void DisableSpent(rt::Button& button) {
  UiGrey::SetBtnDisableGrey(button, false, kSpentLabel);
  for (rt::Text* label : button.gameObject()->GetComponentsInChildren<rt::Text>(true))
    label->set_color(kSpentLabel);
}

}  // namespace xq::game_over
