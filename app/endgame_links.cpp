/*
 * Connects the endgame boards to the menu and the game table through stored callbacks. The table
 * handles plain chess records, so the callbacks that concern a level first find out whether the
 * record is one.
 */
#include "app/endgame_links.h"

#include <memory>

#include "table/board/game_board.h"
#include "table/game/table_services.h"
#include "table/menu/menu_services.h"
#include "watch/endgame/end_game_chapter_board.h"
#include "watch/endgame/end_game_level.h"
#include "watch/endgame/end_game_map_board.h"

namespace xq {

void InstallEndGameLinks() {
  MenuServices::Installed().showEndGame = [] { EndGameChapterBoard::Show(); };
  EndGameMapBoard::OpenLevel = [](std::shared_ptr<EndGameLevel> level) {
    GameBoard::Show(GameInfo::LocalEndGame(std::move(level), false));
  };
  TableServices::NextLevel = [](const CChessRecord& record) -> std::shared_ptr<CChessRecord> {
    // A record of another kind has no next level and gives null.
    const auto* level = dynamic_cast<const EndGameLevel*>(&record);
    return level ? level->NextLevel() : nullptr;
  };
  TableServices::WinLevel = [](CChessRecord& record) {
    auto* level = dynamic_cast<EndGameLevel*>(&record);
    // Win runs only for an endgame level; other records answer false.
    return level && level->Win();
  };
  TableServices::ShowChapter = [] { EndGameChapterBoard::BackToBoard(); };
}

}  // namespace xq
