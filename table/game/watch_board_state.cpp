/*
 * Gives the static event its one definition for the whole program.
 */
#include "table/game/watch_board_state.h"

namespace xq {

const ClientEvent WatchBoardState::IsEnlargeEvent;

}  // namespace xq
