/*
 * Turns a press on the take-back button into a server request, an immediate undo or the use of a
 * card, depending on the game's mode. Game events, heard from Awake to OnDestroy, set the badge
 * and whether the button can be pressed. A bought card takes the same path as one already held, so
 * the undo follows only after a card has been used.
 */
#include "table/board/undo_btn.h"

#include <string>

#include "core/player/item_type.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/widgets/red_point.h"
#include "platform/analytics/stat_event.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "table/board/card_offer.h"
#include "table/game/cchess.h"
#include "table/game/chess_player.h"
#include "table/game/game_server_link.h"
#include "table/game/table_services.h"

namespace xq {

namespace {

// Without a game the mode falls back to LocalAi, so callers need no null test.
GameMode Mode() {
  return CChess::GameInfo() ? CChess::GameInfo()->Mode : GameMode::LocalAi;
}

}  // namespace

void UndoBtn::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("forMe", forMe);
  f("redPoint", redPoint, rt::Optional);
}

void UndoBtn::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("onClick", &UndoBtn::onClick);
}

void UndoBtn::Awake() {
  Script::Awake();
  rt::Ref<UndoBtn> self = this;
  auto on = [self](void (UndoBtn::*step)()) {
    return [self, step](const ClientEvent&, const EventArgs&) {
      if (self) (self.get()->*step)();
    };
  };
  // The order must match the array in OnDestroy, which pairs handles with events by index.
  listeners_ = {CChess::EvtEnter.Register(on(&UndoBtn::onEnter)),
                CChess::EvtStart.Register(on(&UndoBtn::refresh)),
                CChess::EvtMove.Register(on(&UndoBtn::refresh)),
                CChess::EvtUndo.Register(on(&UndoBtn::refresh)),
                CChess::EvtGameEnd.Register(on(&UndoBtn::onGameEnd))};
}

void UndoBtn::OnDestroy() {
  const ClientEvent* events[] = {&CChess::EvtEnter, &CChess::EvtStart, &CChess::EvtMove,
                                 &CChess::EvtUndo, &CChess::EvtGameEnd};
  for (size_t i = 0; i < listeners_.size(); ++i) events[i]->Remove(listeners_[i]);
  listeners_.clear();
  Script::OnDestroy();
}

void UndoBtn::SetEnabled(bool on) {
  if (auto* button = gameObject()->GetComponent<rt::Button>()) button->set_interactable(on);
}

// A negative count shows the badge with no text; zero and above are shown as a number.
void UndoBtn::ShowBadge(int count) {
  if (!redPoint) return;
  redPoint->gameObject()->SetActive(true);
  if (count >= 0) {
    redPoint->SetText(count);
  } else if (redPoint->countText) {
    redPoint->countText->set_text("");
  }
}

void UndoBtn::onEnter() {
  if (!redPoint) return;
  redPoint->gameObject()->SetActive(Mode() != GameMode::OnlinePvp);
  // A stall desk's badge counts nothing, from its set-up on.
  if (Mode() == GameMode::StallGame) ShowBadge(-1);
}

// Between two people at the device it is the side to move; in other modes `forMe` chooses between
// the local player and the opponent.
CChessPlayer* UndoBtn::targetPlayer() const {
  CChess* chess = CChess::Ins;
  if (!chess) return nullptr;
  if (Mode() == GameMode::LocalPvp) return chess->NowPlayer();
  CChessPlayer* me = chess->MyPlayer();
  return forMe ? me : me->Opponent();
}

void UndoBtn::refresh() {
  CChess* chess = CChess::Ins;
  if (!chess) return;
  switch (Mode()) {
    case GameMode::LocalAi:
    case GameMode::LocalEndGame: {
      ShowBadge(TableServices::UndoCardCount ? TableServices::UndoCardCount() : 0);
      CChessPlayer* target = targetPlayer();
      SetEnabled(target && target->Step() > 0);
      return;
    }
    case GameMode::LocalPvp:
      ShowBadge(-1);
      SetEnabled(chess->TotalMoves() > 0);
      return;
    // For desk games and the remaining modes the enabled state is left as it is; only the badge
    // may change.
    default:
      if (Mode() != GameMode::OnlinePvp) ShowBadge(-1);
  }
}

void UndoBtn::onGameEnd() {
  CChess* chess = CChess::Ins;
  if (!chess) return;
  const GameMode mode = Mode();
  // WinSide is -1 without a winner, so a draw does not count as won.
  const bool won = chess->WinSide >= 0 && chess->WinSide == chess->MyPlayer()->Side;
  // A lost endgame keeps its button: taking a move back sets the game to Playing again, so the
  // player can try another way.
  if (chess->Result == GameResult::Timeout || mode == GameMode::LocalAi ||
      (mode == GameMode::LocalEndGame && won))
    SetEnabled(false);
}

void UndoBtn::UndoTarget() {
  CChess* chess = CChess::Ins;
  if (CChessPlayer* target = targetPlayer(); chess && target) chess->UndoMove(target->Side);
}

void UndoBtn::onClick() {
  CChess* chess = CChess::Ins;
  // CChess refuses an undo while Busy, so stopping here keeps a card from being spent on nothing.
  if (!chess || chess->Busy) return;
  switch (Mode()) {
    case GameMode::OnlinePvp:
    case GameMode::StallGame:
      CommonDialog::Confirm(
          LocalizedUtil::t("MakeSure_undoGame"),
          [] {
            // Success only means that the request went through: a tip is shown and the board is
            // not changed here.
            ServerRequest("Game.RequestUndo", nullptr, true, [](const RPCResp& resp) {
              if (resp.Success()) CommonTip::Show(LocalizedUtil::t("UNDO_BTN_ON_CLICK"));
            });
          },
          nullptr, true);
      return;
    case GameMode::LocalPvp:
      chess->UndoLastMove();
      return;
    default: {
      // A missing count service counts as no cards, which leads to the offer.
      const int cards = TableServices::UndoCardCount ? TableServices::UndoCardCount() : 0;
      if (cards > 0 && TableServices::UseUndoCard) return UseCardThenUndo();
      OfferCard();
    }
  }
}

void UndoBtn::UseCardThenUndo() {
  // Tested here too, because the path from a purchase has not checked that the service exists.
  if (!TableServices::UseUndoCard) return;
  rt::Ref<UndoBtn> self = this;
  TableServices::UseUndoCard([self](int itemId) {
    // An item ID of 0 is treated as no card used, so nothing is taken back.
    if (!self || itemId == 0) return;
    self->UndoTarget();
    StatEvent::道具_使用.Trigger({{"id", itemId}});
    // The undo may still be animating, so this updates the badge now; EvtUndo refreshes the button
    // again at its end.
    self->refresh();
  });
}

void UndoBtn::OfferCard() {
  rt::Ref<UndoBtn> self = this;
  const bool offered =
      OfferCardForCoins(ItemType::BackCard, "UNDO_BTN_ON_CLICK_1", [self](const PropOffer& offer) {
        offer.buy([self](bool bought) {
          // The purchase alone undoes nothing: the new card has to be used first, or it would stay
          // in hand after the undo.
          if (bought && self) self->UseCardThenUndo();
        });
      });
  if (!offered) CommonTip::Show(LocalizedUtil::t("UI_UNDOBTN_ONCLICK"));
}

}  // namespace xq
