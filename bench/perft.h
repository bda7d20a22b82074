#pragma once

#include <cstdint>

#include "engine/position.h"

namespace engine {

// Leaf count of the tree of moves that makeMove accepts, depth plies deep. The last ply is only
// counted, not made in full.
std::uint64_t Perft(CChessPosition& pos, int depth);

}  // namespace engine
