#pragma once

#include <array>

namespace engine {

// Moves generated for one position, with their ordering values. Its capacity bounds what any
// board can produce (at most 90 pieces of a side, at most 17 moves each), so generating never
// allocates and never overflows, whatever a FEN text put on the board.
struct MoveList {
  static constexpr int kCapacity = 90 * 17;

  void clear() { size = 0; }
  void push(int mv, int vl = 0) {
    mvs[size] = mv;
    vls[size] = vl;
    ++size;
  }
  const int* begin() const { return mvs.data(); }
  const int* end() const { return mvs.data() + size; }

  int size = 0;
  std::array<int, kCapacity> mvs;
  std::array<int, kCapacity> vls;
};

}  // namespace engine
