#pragma once
// The set-up of the game at the table: the game object keeps it for every table screen, and
// the clocks read their setting from it at every use.

#include <memory>

#include "table/game/game_types.h"

namespace xq {

struct CurrentGame {
  static inline std::shared_ptr<GameInfo> Info;
};

}  // namespace xq
