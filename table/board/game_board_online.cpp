// The table on an online or stall desk: its set-up from the desk, the push routes, the resume
// of a running desk, the give-up and draw buttons, the connection marks and the start events.

#include <any>
#include <string>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "platform/analytics/stat_event.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "table/board/chat_dialog.h"
#include "table/board/game_board.h"
#include "table/game/chess_player.h"
#include "table/game/chess_timer.h"
#include "table/game/game_server_link.h"
#include "table/game/table_services.h"

namespace xq {

namespace {

// Connects the table with a desk on the server: the set-up fills the seats from deskInfo,
// registers the push routes and then either resumes the running game or lets the ready panel go
// on. While the table is shown, listeners pass game, seat and network events to it, and the seat
// records are the shared state that pushes and network events write and DrawSeat reads. The
// buttons send requests and leave the outcome to the server. Callbacks hold the table by reference
// and test it first, as they may run after it has closed.
bool OnDesk(const GameInfo* info) {
  return info && (info->Mode == GameMode::OnlinePvp || info->Mode == GameMode::StallGame);
}

}  // namespace

std::string GameBoard::ModeName() const {
  return deskInfo ? OnlineGameModeName(deskInfo->mode) : std::string();
}

StatParams GameBoard::ModeParam() const {
  return {{LocalizedUtil::t("UI_GAMEBOARD_ONGAMESTART"), ModeName()}};
}

int GameBoard::LocalPlayerId() const {
  const Client* client = Client::Ins();
  // An id of 0 counts as not known yet; the desk's own seat is then asked, and 0 is returned if
  // that is missing too.
  if (client && client->Player && client->Player->ID != 0) return client->Player->ID;
  return deskInfo && deskInfo->myPlayer ? deskInfo->myPlayer->ID : 0;
}

void GameBoard::SeatsChanged() {
  // The argument must be a plain TableSeat pointer, because the listener casts to exactly that
  // type, and DrawSeat tells the seats apart by address.
  TableSeat::EvtChanged.Trigger({&seatBottom});
  TableSeat::EvtChanged.Trigger({&seatTop});
}

void GameBoard::RefreshWatchers() {
  if (watchNumLabel && deskInfo)
    watchNumLabel->set_text(LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") +
                            std::to_string(deskInfo->watcher));
}

void GameBoard::OnlineSetUp() {
  if (!deskInfo) {
    rt::Log::Error("an online table without a desk");
    return;
  }
  RefreshWatchers();
  const bool prepare = deskInfo->state == GameState::Prepare;
  if (onlinePanel) onlinePanel->SetActive(prepare);
  SetMatching(!deskInfo->oppPlayer);
  // Forgetting what was drawn forces a full redraw, even if the same player object sits there
  // again.
  drawnBottom_.reset();
  drawnTop_.reset();
  seatBottom.Take(deskInfo->myPlayer);
  seatTop.Take(deskInfo->oppPlayer);
  const bool oppReady = deskInfo->oppPlayer && deskInfo->oppPlayer->Ready;
  seatBottom.countdown = oppReady && !gameInfo->AutoReady;
  seatTop.offline = deskInfo->oppPlayer && !deskInfo->oppPlayer->Online;
  SeatsChanged();
  RegisterRoutes();
  // A running desk has its moves replayed. On another desk the ready panel takes over, if there is
  // one.
  if (deskInfo->state == GameState::Playing) {
    RefreshOnline(deskInfo);
  } else if (OnlineGamePanel* panel = ReadyPanel()) {
    panel->AutoReady();
  }
}

void GameBoard::RegisterRoutes() {
  CChess::DeskTable = this;
  RPCRouter* router = ServerRouter();
  if (!router) return;
  router->Register("Desk", *this);
  if (chess) router->Register("Game", *chess);
}

void GameBoard::RemoveRoutes() {
  // The pointer is cleared only if it is still this table's, so that a table opened in the
  // meantime keeps its own.
  if (CChess::DeskTable == this) CChess::DeskTable = nullptr;
  // The test reads the current mode, so this must run before gameInfo is replaced, as ViewRecord
  // does. A table off the desk leaves the router alone.
  if (!OnDesk(gameInfo.get())) return;
  if (RPCRouter* router = ServerRouter()) {
    router->Remove("Desk");
    router->Remove("Game");
  }
}

void GameBoard::RefreshOnline(std::shared_ptr<DeskInfo> desk) {
  if (!desk || !gameInfo || !chess) return;
  deskInfo = desk;
  shownTable.Desk = desk;
  const int mySide = desk->myPlayer ? desk->myPlayer->Side : 0;
  SetSeatSides(*gameInfo, mySide);
  const std::vector<int> moves = desk->moveList ? *desk->moveList : std::vector<int>{};
  rt::Log::Info("desk resumed with " + std::to_string(moves.size()) + " moves");
  chess->StartGame(gameInfo, moves);
  // The desk's game ended before the resume. The result is put into chess first, because OnGameEnd
  // copies it from there into deskInfo.
  if (desk->winner != -1) {
    chess->Result = desk->result;
    chess->State = GameState::End;
    chess->WinSide = desk->winner;
    // The resume carries no score or coin changes: the end step keeps the coin total.
    OnGameEnd({});
  }
  // The used times are restored after StartGame, so the desk's values are the last ones written to
  // the clocks. The sides are 0 and 1, so 1 - mySide is the opponent's.
  if (desk->myPlayer)
    chess->PlayerOf(mySide)->Timer->Restore(desk->myPlayer->TimeUsed, desk->myPlayer->StepUsed);
  if (desk->oppPlayer)
    chess->PlayerOf(1 - mySide)
        ->Timer->Restore(desk->oppPlayer->TimeUsed, desk->oppPlayer->StepUsed);
}

void GameBoard::ShowWaiting() {
  if (WaitTip) WaitTip->Show();
}

void GameBoard::HideWaiting() {
  if (WaitTip) WaitTip->Hide();
}

void GameBoard::LeaveDesk() {
  isShowDialog = true;
  // Without a running game there is nothing to lose, so the desk is left without a question.
  if (!chess || chess->State != GameState::Playing) {
    ServerRequest("Desk.Leave", nullptr, true, nullptr);
    isShowDialog = false;
    Close();
    return;
  }
  rt::Ref<GameBoard> self = this;
  CommonDialog::Confirm(
      LocalizedUtil::t("GiveUp_Confirm"),
      [self] {
        if (!self) return;
        ServerRequest("Desk.Leave", nullptr, true, nullptr);
        // The event is sent before Close, while the table still has the desk from which ModeParam
        // takes the mode.
        StatEvent::联机对战_中途离开.Trigger(self->ModeParam());
        self->isShowDialog = false;
        self->Close();
        if (TableServices::ShowInterstitial) TableServices::ShowInterstitial("QuitFromBoard");
      },
      [self] {
        if (self) self->isShowDialog = false;
      },
      true);
}

void GameBoard::OnGiveUpClick() {
  if (!OnDesk(gameInfo.get())) return;
  rt::Ref<GameBoard> self = this;
  CommonDialog::Confirm(
      LocalizedUtil::t("GAME_BOARD_ON_GIVE_UP_CLICK"),
      [self] {
        if (!self) return;
        // The mode is copied before the request, so the event in the reply does not depend on the
        // table still being there.
        const StatParams mode = self->ModeParam();
        ServerRequest("Game.GiveUp", nullptr, true,
                      [mode](const RPCResp&) { StatEvent::联机对战_认输.Trigger(mode); });
      },
      nullptr, true);
}

void GameBoard::OnDrawClick() {
  CommonDialog::Confirm(
      LocalizedUtil::t("MakeSure_DrawGame"),
      [] {
        ServerRequest("Game.RequestDraw", nullptr, true, [](const RPCResp& resp) {
          // Success means that the request went through, not that the opponent agreed to a draw.
          if (resp.Success()) CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_DRAW_CLICK"));
        });
      },
      nullptr, true);
}

void GameBoard::OnChatBtnClick() {
  ChatDialog::Show();
}

void GameBoard::OnGameStarted() {
  if (gameInfo && gameInfo->Mode == GameMode::OnlinePvp) {
    const StatParams mode = ModeParam();
    // A match with a person is counted by side 0 only, so two matched clients report it once; a
    // robot match is reported whichever side the player has.
    if (seatTop.player && seatTop.player->Robot)
      StatEvent::联机对战_匹配到机器人.Trigger(mode);
    else if (gameInfo->MySide == 0)
      StatEvent::联机对战_匹配到真人.Trigger(mode);
    StatEvent::联机对战_开战.Trigger(mode);
  }
  if (hitBtn)
    if (auto* button = hitBtn->GetComponent<rt::Button>()) button->set_interactable(true);
  if (nextLevel) nextLevel->SetActive(false);
  if (kickingBtn) kickingBtn->SetActive(false);
}

void GameBoard::ListenWhileShown() {
  // Dropping the old listeners first keeps a second showing from handling events twice.
  StopListening();
  rt::Ref<GameBoard> self = this;
  shownListeners_.push_back(CChess::EvtStart.Register([self](const ClientEvent&, const EventArgs&) {
    if (self) self->OnGameStarted();
  }));
  shownListeners_.push_back(
      CChess::EvtGameEnd.Register([self](const ClientEvent&, const EventArgs& args) {
        if (self) self->OnGameEnd(args);
      }));
  shownListeners_.push_back(
      TableSeat::EvtChanged.Register([self](const ClientEvent&, const EventArgs& args) {
        if (!self || args.empty()) return;
        if (TableSeat* const* seat = std::any_cast<TableSeat*>(&args[0])) self->DrawSeat(**seat);
      }));
  shownListeners_.push_back(
      NetworkModule::EvtDisconnect.Register([self](const ClientEvent&, const EventArgs&) {
        // The local link matters only on a desk; reconnecting clears the mark in whatever mode the
        // table is.
        if (!self || !OnDesk(self->gameInfo.get())) return;
        self->seatBottom.offline = true;
        self->SeatsChanged();
      }));
  shownListeners_.push_back(
      NetworkModule::EvtConnect.Register([self](const ClientEvent&, const EventArgs&) {
        if (!self) return;
        self->seatBottom.offline = false;
        self->SeatsChanged();
      }));
}

void GameBoard::StopListening() {
  // Handles are paired with events by position, so this order must match the order of registration
  // in ListenWhileShown. A new listener needs the same place in both, or a handle is removed from
  // the wrong event.
  const ClientEvent* events[] = {&CChess::EvtStart, &CChess::EvtGameEnd, &TableSeat::EvtChanged,
                                 &NetworkModule::EvtDisconnect, &NetworkModule::EvtConnect};
  for (size_t i = 0; i < shownListeners_.size() && i < std::size(events); ++i)
    events[i]->Remove(shownListeners_[i]);
  shownListeners_.clear();
}

}  // namespace xq
