#include "watch/endgame/end_game_model.h"

namespace xq {

std::string_view EndGameModel::ModuleName() const {
  return "EndGameModel";
}

}  // namespace xq
