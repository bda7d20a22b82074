#pragma once

#include <cstdint>
#include <string>

namespace endgame {

// Draws one sparse puzzle position for a mate in `moves`, from its own stream of chance (the
// seed names the stream, so the same seed draws the same position). Kings stand in their
// palaces and do not face each other; advisors, bishops and pawns stand on squares their side
// can reach; red has an attacking piece, is to move and is not in check; black is not in check
// and has a legal move. Gives the FEN, or "" when the draw broke a rule (draw again).
std::string DrawPosition(std::uint64_t seed, int moves);

}  // namespace endgame
