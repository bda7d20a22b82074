/*
 * Opens the watch screen, hands it the desk, and mirrors its shown state in
 * WatchBoardState::isOpen.
 */
#include "watch/live/watch_board.h"

#include <utility>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "table/game/watch_board_state.h"

namespace xq {

ZUI::UIGroupPtr WatchBoard::Show(GameInfo /*info*/, std::shared_ptr<DeskInfo> desk) {
  ZUI::UIGroupPtr group = Keep(OpenBoard("UI/WatchBoard"));
  if (Ins) Ins->desk = std::move(desk);
  return group;
}

void WatchBoard::OnUIShow(const rt::Args& args) {
  Placeholder::OnUIShow(args);
  WatchBoardState::isOpen = true;
}

void WatchBoard::OnUIClose() {
  WatchBoardState::isOpen = false;
  // The flag is already cleared by now; without a client or network module only the leave request
  // is skipped, and the base close still runs.
  Client* client = Client::Ins();
  if (client && client->Network)
    client->Network->Req("Desk.LeaveWatch", JObject::New(), false, nullptr);
  Placeholder::OnUIClose();
}

std::string_view WatchBoard::TitleKey() const {
  return "UI_PLACEHOLDER_WATCHBOARD";
}

}  // namespace xq
