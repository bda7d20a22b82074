// The table at a stall desk: the desk's title, the owner's kick button, the stall's rules and
// stake dialogs, and what the table does when the desk changes owner or terms.

#include <any>
#include <string>

#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "platform/analytics/stat_event.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/text.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_info.h"
#include "stall/stall_module.h"
#include "stall/stall_stake_dialog.h"
#include "stall/stall_tips_dialog.h"
#include "table/board/game_board.h"
#include "table/board/stall_dialog_holder.h"

namespace xq {

// Looked up afresh on each call; the methods below treat a null result as a table that is not at a
// stall desk.
std::shared_ptr<StallDeskInfo> GameBoard::StallDeskRecord() const {
  return StallDeskInfo::OfGame(gameInfo.get());
}

// False without a stall desk, so callers may ask this before they hold a record.
bool GameBoard::OwnsStallDesk() const {
  const std::shared_ptr<StallDeskInfo> stall = StallDeskRecord();
  return stall && stall->OwnerID == LocalPlayerId();
}

// The caller's wish counts only for the desk's owner: on another player's table the button stays
// hidden even when `shown` is true.
void GameBoard::ShowKickButton(bool shown) {
  if (kickingBtn) kickingBtn->SetActive(shown && OwnsStallDesk());
}

// The title, the kick button and the online set-up run in every case. `isKicking` only stops the
// method before it opens a dialog. Without a stall desk the title is emptied, so no earlier desk's
// text stays.
void GameBoard::StallSetUp(bool isKicking) {
  const std::shared_ptr<StallDeskInfo> stall = StallDeskRecord();
  if (stallTitleText)
    stallTitleText->set_text(stall
                                 ? LocalizedUtil::t("UI_GAMEBOARD_ONSTALLTIPCLICK",
                                                    StallInfo::FormatID(stall->StallId), stall->ID)
                                 : std::string());
  ShowKickButton(deskInfo && deskInfo->oppPlayer);
  OnlineSetUp();
  if (!stall || isKicking) return;
  const bool playing = deskInfo && deskInfo->state == GameState::Playing;
  // The stake is the owner's to set, and only between games. Another player, or the owner during a
  // game, gets the rules to read instead.
  if (!OwnsStallDesk() || playing)
    StallTipsDialog::Show(stall);
  else
    StallStakeDialog::Show(stall);
}

// The conditions for showing the button are tested again here, because the opponent may have gone
// since it was drawn.
void GameBoard::OnKickingClick() {
  const std::shared_ptr<StallDeskInfo> stall = StallDeskRecord();
  if (!stall || !deskInfo || !deskInfo->oppPlayer || !OwnsStallDesk()) return;
  rt::Ref<GameBoard> self = this;
  // The answer comes through a callback, so it holds the table by a reference that is tested
  // first, and shares the desk's record to keep it alive until then.
  stall->KickStallDesk(deskInfo->oppPlayer->ID, [self, stall](bool kicked) {
    if (!self || !kicked) return;
    // The desk data in the stall's record is preferred; the table's own stands in when the record
    // has none.
    self->RefreshDialog(self->gameInfo, stall->DeskInfo ? stall->DeskInfo : self->deskInfo, true,
                        std::nullopt);
  });
}

void GameBoard::OnStallTipClick() {
  if (const std::shared_ptr<StallDeskInfo> stall = StallDeskRecord()) StallTipsDialog::Show(stall);
}

// Copies the table's two players into the entry that the stall module finds under the same desk
// ID. Nothing is changed when there is no current stall or the desk is not in it.
void GameBoard::StallResetSeats() {
  const std::shared_ptr<StallDeskInfo> stall = StallDeskRecord();
  const StallModule* stalls = StallModule::Current();
  if (!stall || !stalls || !stalls->NowStall) return;
  const StallDeskPtr found = stalls->NowStall->DeskByID(stall->ID);
  if (!found || !found->DeskInfo) return;
  found->DeskInfo->myPlayer = deskInfo->myPlayer;
  found->DeskInfo->oppPlayer = deskInfo->oppPlayer;
}

void GameBoard::OnBecameStallDeskOwner() {
  const std::shared_ptr<StallDeskInfo> stall = StallDeskRecord();
  if (!stall) return;
  rt::Log::Info("stall desk: the local player owns the desk now");
  // During a game no dialog opens over the board, but the ready mark below is still withdrawn.
  if (!chess || chess->State != GameState::Playing) {
    if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins; menu && StallTipsDialog::Group) {
      menu->BackTo(StallTipsDialog::Group, true);
      menu->Back(true);
    }
    CommonTip::Show(LocalizedUtil::t("GAMECLIENT_STALLMODULE_ONCHANGEMASTER"));
    if (StallDialogHolder::Open)
      StallDialogHolder::Open->OpenStakeOnClose();
    else
      StallStakeDialog::Show(stall);
  }
  // The ready mark changes only after the request reports success, so a failed one leaves the seat
  // as it was. Both flags are set before SeatsChanged, which then works from the finished seat.
  if (!seatBottom.ready) return;
  rt::Ref<GameBoard> self = this;
  stall->ChangeReady(false, [self](bool done) {
    if (!self || !done) return;
    StatEvent::联机对战_取消准备.Trigger(self->ModeParam());
    self->seatBottom.ready = false;
    self->seatBottom.countdown = false;
    self->SeatsChanged();
  });
}

// The events concern any desk, so a change to another one is dropped by its ID. A rules dialog
// that is already open is not opened a second time.
void GameBoard::OnStallTermsChanged(int deskId) {
  const std::shared_ptr<StallDeskInfo> stall = StallDeskRecord();
  if (!stall || stall->ID != deskId) return;
  if (StallDialogHolder::Open)
    StallDialogHolder::Open->OpenTipsOnClose();
  else if (!StallTipsDialog::Ins)
    StallTipsDialog::Show(stall);
}

void GameBoard::ListenToStall() {
  // Removing first makes a repeated call harmless: otherwise the new handles would overwrite the
  // old ones, which could then no longer be removed.
  StopListeningToStall();
  if (!StallDeskRecord()) return;
  rt::Ref<GameBoard> self = this;
  stallOwner_ = StallModule::EventChangeStallDeskMaster.Register(
      [self](const ClientEvent&, const EventArgs&) {
        if (self) self->OnBecameStallDeskOwner();
      });
  const auto onTerms = [self](const ClientEvent&, const EventArgs& args) {
    if (!self || args.empty()) return;
    // The pointer form of any_cast gives null for another type, so an argument that is not an int
    // is ignored instead of throwing.
    if (const int* deskId = std::any_cast<int>(&args[0])) self->OnStallTermsChanged(*deskId);
  };
  stallCoin_ = StallModule::EventDeskChangeCoin.Register(onTerms);
  stallSetting_ = StallModule::EventDeskChangeSetting.Register(onTerms);
}

void GameBoard::StopListeningToStall() {
  if (stallOwner_) StallModule::EventChangeStallDeskMaster.Remove(stallOwner_);
  if (stallCoin_) StallModule::EventDeskChangeCoin.Remove(stallCoin_);
  if (stallSetting_) StallModule::EventDeskChangeSetting.Remove(stallSetting_);
  // Zero stands for no registration, so a second call removes nothing.
  stallOwner_ = stallCoin_ = stallSetting_ = 0;
}

}  // namespace xq
