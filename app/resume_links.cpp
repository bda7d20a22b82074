#include "app/resume_links.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/connection/resume_links.h"
#include "runtime/core/log.h"
#include "table/board/game_board.h"
#include "table/game/game_types.h"
#include "table/menu/guide_btn_show.h"
#include "table/menu/main_board.h"

namespace xq {
namespace {

class ProgramResumeLinks final : public ResumeLinks {
 public:
  std::optional<Table> ShownTable() const override {
    const GameBoard* board = GameBoard::Ins;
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
        break;
    }
    table.deskEnded = board->deskInfo && board->deskInfo->state == GameState::End;
    return table;
  }

  void ShowOnlineTable(const JObjectPtr& json) override {
    // The desk comes from the server: one that cannot be read or played is logged, not opened.
    try {
      auto desk = std::make_shared<DeskInfo>(json);
      GameBoard::Show(GameInfo::OnlinePvp(desk->mode), desk);
    } catch (const std::exception& e) {
      rt::Log::Error(std::string("恢复的牌桌无法打开: ") + e.what());
    }
  }

  ZUI::UIGroupPtr MainMenuGroup() const override { return MainBoard::Group; }
  void CheckPhoneGuide() override {
    if (GuideBtnShow::Ins) GuideBtnShow::Ins->Check();
  }
};

}  // namespace

void InstallResumeLinks() {
  ResumeLinks::Install(std::make_unique<ProgramResumeLinks>());
}

}  // namespace xq
