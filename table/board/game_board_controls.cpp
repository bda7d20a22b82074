// The table's back button, restart and hint.

#include "core/player/item_type.h"
#include "engine/chess_util.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/black.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/red_point.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "table/board/card_offer.h"
#include "table/board/game_board.h"
#include "table/game/game_event_state.h"
#include "table/game/table_services.h"

namespace xq {

namespace {

constexpr const char* kQuitAdvert = "QuitFromBoard";

void ShowQuitAdvert() {
  if (TableServices::ShowInterstitial) TableServices::ShowInterstitial(kQuitAdvert);
}

}  // namespace

void GameBoard::OnBackClick() {
  // On TV a back press while the exit confirm is open is ignored here.
  if (TvMode::IsOn() && isShowDialog) return;
  if (!gameInfo) return;
  const GameMode mode = gameInfo->Mode;
  if (mode == GameMode::OnlinePvp) {
    LeaveDesk();
    return;
  }
  // Leaving a stall desk goes through the stall's own flow.
  if (mode == GameMode::StallGame) return;
  // Set before the dialog opens and cleared again on cancel. Agreeing leaves it set, and the next
  // OnUIShowArgs clears it.
  isShowDialog = true;
  if (mode == GameMode::ViewRecord) {
    Close();
    isShowDialog = false;
    return;
  }
  // The callbacks run later, when the table may be gone, so they hold a Ref and test it instead of
  // capturing this.
  rt::Ref<GameBoard> self = this;
  CommonDialog::Confirm(
      LocalizedUtil::t("Exit_Confirm"),
      [self] {
        if (!self) return;
        self->Close();
        ShowQuitAdvert();
      },
      [self] {
        if (self) self->isShowDialog = false;
      },
      true);
}

void GameBoard::RestartAfterFade() {
  rt::Ref<GameBoard> self = this;
  Black::FadeOutIn(
      kRestartFade,
      [self] {
        if (!self || !self->chess) return;
        // The hook runs while the finished or abandoned position is still on the board, before
        // Restart replaces it.
        if (self->eventState) self->eventState->restart();
        self->chess->Restart();
        // Every start of the daily endgame runs its clock anew.
        if (self->gameInfo && self->gameInfo->Mode == GameMode::DailyEndGame)
          self->RefreshDailyLabels();
      },
      nullptr);
}

void GameBoard::OnResetClick() {
  if (!gameInfo) return;
  // An endgame level and a replay restart at once, the daily endgame goes through its count of
  // tries, and every other mode asks first because the running game is lost.
  switch (gameInfo->Mode) {
    case GameMode::LocalEndGame:
    case GameMode::ViewRecord:
      RestartAfterFade();
      return;
    case GameMode::DailyEndGame:
      ResetDaily();
      return;
    default: {
      rt::Ref<GameBoard> self = this;
      CommonDialog::Confirm(
          LocalizedUtil::t("confirm_restart"),
          [self] {
            if (self) self->RestartAfterFade();
          },
          nullptr, true);
    }
  }
}

void GameBoard::OnNextLevelClick() {
  if (nextLevel) nextLevel->SetActive(false);
  // Closes whatever lies above the table, such as the result dialog, before the fade or the
  // chapter screen.
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins; menu && Group) menu->BackTo(Group, true);
  if (eventState) eventState->over_nextLevel();
  const auto& level = gameInfo ? gameInfo->Record : nullptr;
  std::shared_ptr<CChessRecord> next =
      level && TableServices::NextLevel ? TableServices::NextLevel(*level) : nullptr;
  // There is no next level when the game has no record, the service is not set or the service
  // returns none. The chapter screen is then the way on.
  if (!next) {
    if (TableServices::ShowChapter) TableServices::ShowChapter();
    return;
  }
  rt::Ref<GameBoard> self = this;
  Black::FadeOutIn(
      kNextLevelFade,
      [self, next] {
        if (!self || !self->chess) return;
        self->ShowLevelName(GameMode::LocalEndGame, next.get());
        // The record is swapped before Restart because the game was started with this same shared
        // gameInfo, and PlayHint reads its moves from it. A next level can only come from a set
        // gameInfo, so the pointer is not tested again.
        self->gameInfo->Record = next;
        self->chess->Restart();
      },
      nullptr);
}

void GameBoard::RefreshHintCount() {
  const int cards = TableServices::TipCardCount ? TableServices::TipCardCount() : 0;
  if (!hintRedPoint) return;
  if (auto* point = hintRedPoint->GetComponent<RedPoint>()) point->SetText(cards);
}

void GameBoard::OnHintClick() {
  // PlayHint reads the record without a check of its own, so a game without one must stop here.
  // Busy refuses a hint while the game object is occupied.
  if (!chess || chess->Busy || !gameInfo || !gameInfo->Record) return;
  const int cards = TableServices::TipCardCount ? TableServices::TipCardCount() : 0;
  if (cards > 0) {
    PlayHint(std::nullopt);
    return;
  }
  rt::Ref<GameBoard> self = this;
  // The offer's callback comes only once the player has agreed and has the coins; the purchase
  // itself is made in PlayHint.
  const bool offered = OfferCardForCoins(ItemType::TipCard, "GAME_BOARD_ON_HINT_CLICK",
                                         [self](const PropOffer& offer) {
                                           if (self) self->PlayHint(offer);
                                         });
  if (!offered) rt::Log::Warning("no tip card on sale");
}

void GameBoard::PlayHint(std::optional<PropOffer> purchase) {
  if (eventState) eventState->hint();
  // The move is looked up before a card is bought or used, so a position without a next move costs
  // the player nothing.
  const std::optional<int> mv = gameInfo->Record->NextMove();
  if (!mv) {
    CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_HINT_CLICK_1"));
    return;
  }
  rt::Ref<GameBoard> self = this;
  const int move = *mv;
  const bool bought = purchase.has_value();
  const int itemId = bought ? purchase->itemId : 0;
  // Both ways share this step: use one card, and play the move only when that succeeded. It
  // captures copies, since the answer may arrive after PlayHint has returned.
  auto useThenMove = [self, move, bought, itemId] {
    if (!TableServices::UseTipCard) return;
    TableServices::UseTipCard([self, move, bought, itemId](bool used) {
      if (!self || !used || !self->chess) return;
      // The single number packs both squares of the move, and SRC and DST take them apart.
      self->chess->AddMove(engine::CChessUtil::SRC(move), engine::CChessUtil::DST(move), false);
      self->RefreshHintCount();
      // Only a card bought for this hint is reported here; one already owned is used without this
      // event.
      if (bought && TableServices::Track) TableServices::Track("道具_使用", {{"id", itemId}});
    });
  };
  if (!bought) return useThenMove();
  // A failed purchase ends the hint, with no card used and no move made.
  purchase->buy([useThenMove](bool ok) {
    if (ok) useThenMove();
  });
}

}  // namespace xq
