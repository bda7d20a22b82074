/*
 * Lets the connection layer bring a player back to a running game by showing, refreshing or
 * entering tables and stalls it does not know itself. Desks arrive as JSON and become DeskInfo
 * objects. For a stall desk the work is split: KeepStallDesk stores the desk on the current stall
 * and ShowStallTable later opens what was stored. Exceptions from reading a desk are logged, so a
 * bad reply does not break the resume.
 */
#include "app/resume_links.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/client/client.h"
#include "core/connection/resume_links.h"
#include "runtime/core/log.h"
#include "social/friends/friend_module.h"
#include "stall/stall_main_board.h"
#include "stall/stall_module.h"
#include "table/board/game_board.h"
#include "table/game/game_types.h"
#include "table/menu/guide_btn_show.h"
#include "table/menu/main_board.h"
#include "table/online/online_select_board.h"

namespace xq {
namespace {

StallInfoPtr NowStall() {
  const StallModule* stall = StallModule::Current();
  return stall ? stall->NowStall : nullptr;
}

// Finds a desk only within the current stall; outside a stall the result is null.
StallDeskPtr NowStallDesk(int deskId) {
  const StallInfoPtr stall = NowStall();
  return stall ? stall->DeskByID(deskId) : nullptr;
}

class ProgramResumeLinks final : public ResumeLinks {
 public:
  std::optional<Table> ShownTable() const override {
    const GameBoard* board = GameBoard::Ins;
    // A board without game info counts as no table shown.
    if (!board || !board->gameInfo) return std::nullopt;
    Table table;
    switch (board->gameInfo->Mode) {
      case GameMode::OnlinePvp:
        table.game = TableGame::Online;
        break;
      case GameMode::StallGame:
        table.game = TableGame::Stall;
        break;
      default:
        // Other modes are still a shown table; the game field keeps its default.
        break;
    }
    table.deskEnded = board->deskInfo && board->deskInfo->state == GameState::End;
    return table;
  }

  void ShowOnlineTable(const JObjectPtr& json) override {
    // The desk comes from the server: one that cannot be read or played is logged, not opened.
    try {
      auto desk = std::make_shared<DeskInfo>(json);
      // Inside the try as well, so a desk that reads well but fails to open is logged too.
      GameBoard::Show(GameInfo::OnlinePvp(desk->mode), desk);
    } catch (const std::exception& e) {
      rt::Log::Error(std::string("恢复的牌桌无法打开: ") + e.what());
    }
  }

  // The shown table takes the server's desk again: its moves replayed, its clocks restored.
  void RefreshTable(const JObjectPtr& json) override {
    GameBoard* board = GameBoard::Ins;
    if (!board) return;
    try {
      // The new desk is built before the board is called, so an unreadable one leaves the board as
      // it was.
      board->RefreshOnline(std::make_shared<DeskInfo>(json));
    } catch (const std::exception& e) {
      rt::Log::Error(std::string("恢复的牌桌无法刷新: ") + e.what());
    }
  }

  ZUI::UIGroupPtr LobbyGroup() const override { return OnlineSelectBoard::Group; }
  ZUI::UIGroupPtr MainMenuGroup() const override { return MainBoard::Group; }

  std::optional<int> CurrentStall() const override {
    const StallInfoPtr stall = NowStall();
    return stall ? std::optional<int>(stall->ID) : std::nullopt;
  }

  void EnterStall(int stallId, Done done) override {
    StallModule* stall = StallModule::Current();
    // The caller waits for an answer, so a missing stall module reports failure at once.
    if (!stall) return done(false);
    stall->EnterStall(stallId, std::move(done));
  }

  bool HasStallDesk(int deskId) const override { return NowStallDesk(deskId) != nullptr; }

  void ShowStallBoard() override {
    if (const StallInfoPtr stall = NowStall()) StallMainBoard::Show(stall);
  }

  ZUI::UIGroupPtr StallBoardGroup() const override { return StallMainBoard::Group; }

  void JoinStallDesk(int deskId, Done done) override {
    const StallDeskPtr desk = NowStallDesk(deskId);
    if (!desk) return done(false);
    // Joins with the password stored on the desk, so the player is not asked again.
    desk->JoinDesk(desk->Passwd, std::move(done));
  }

  void KeepStallDesk(int deskId, const JObjectPtr& json) override {
    const StallDeskPtr desk = NowStallDesk(deskId);
    if (!desk) return;
    // The desk comes from the server: one that cannot be read is logged and not kept.
    try {
      // The assignment happens only after the new desk was read, so on an error the previous one
      // stays.
      desk->DeskInfo = std::make_shared<DeskInfo>(json);
    } catch (const std::exception& e) {
      rt::Log::Error(std::string("恢复的棋摊桌无法读取: ") + e.what());
    }
  }

  void ShowStallTable(int deskId) override {
    const StallDeskPtr desk = NowStallDesk(deskId);
    // A desk that is known but has no kept DeskInfo opens nothing, so KeepStallDesk must have
    // succeeded or the info must be there already.
    if (!desk || !desk->DeskInfo) return;
    GameBoard::Show(GameInfo::StallGame(desk), desk->DeskInfo);
  }

  void MarkInvitedRoom(int deskId) override {
    const Client* client = Client::Ins();
    // Adds the room to the map if it is new; marking it twice changes nothing.
    if (client && client->Friend) client->Friend->InviteBattleRooms[deskId] = true;
  }

  void CheckPhoneGuide() override {
    if (GuideBtnShow::Ins) GuideBtnShow::Ins->Check();
  }
};

}  // namespace

void InstallResumeLinks() {
  // Ownership of the object passes to ResumeLinks.
  ResumeLinks::Install(std::make_unique<ProgramResumeLinks>());
}

}  // namespace xq
