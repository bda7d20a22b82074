// The endgame level's name above the board.

#include "framework/ui/adapt/adaptor_manager.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/text.h"
#include "table/board/game_board.h"
#include "watch/endgame/end_game_level.h"

namespace xq {

// Shows an endgame level's name in the label for the screen's orientation: levelNameText_tv in
// landscape, levelNameText_normal otherwise, and levelNameText_en in both. Labels that are not
// shown are emptied as well as hidden, so no earlier name remains.
void GameBoard::ShowLevelName(GameMode mode, const CChessRecord* level) {
  if (levelName) levelName->SetActive(mode != GameMode::DailyEndGame);
  // A null level or another kind of record makes the cast null, which hides the name.
  const auto* endGameLevel = dynamic_cast<const EndGameLevel*>(level);
  const bool shown = mode == GameMode::LocalEndGame && endGameLevel;
  const std::string name = shown ? endGameLevel->DisplayName() : std::string();
  const bool landscape = AdaptorManager::IsLandscape();
  const auto show = [&name](const rt::Ref<rt::Text>& label, bool active) {
    if (!label) return;
    label->gameObject()->SetActive(active);
    label->set_text(active ? name : std::string());
  };
  show(levelNameText_tv, shown && landscape);
  show(levelNameText_normal, shown && !landscape);
  show(levelNameText_en, shown);
}

}  // namespace xq
