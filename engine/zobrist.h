#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Hash keys and locks by piece row and square. The opening book's stored locks depend on the
// exact order in which these are drawn, so the order must never change. Every position would
// draw the same values, so they are drawn once for the program.
struct ZobristTables {
  std::int32_t keyPlayer = 0;
  std::int32_t lockPlayer = 0;
  // Row pc - 8 for red pieces (0..6), pc - 9 for black pieces (7..13).
  std::array<std::array<std::int32_t, 256>, 14> keyTable{};
  std::array<std::array<std::int32_t, 256>, 14> lockTable{};
};

extern const ZobristTables kZobrist;

}  // namespace engine
