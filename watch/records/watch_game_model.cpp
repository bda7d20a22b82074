/*
 * Reports a fixed string literal as the module's name.
 */
#include "watch/records/watch_game_model.h"

namespace xq {

std::string_view WatchGameModel::ModuleName() const {
  return "WatchGameModel";
}

}  // namespace xq
