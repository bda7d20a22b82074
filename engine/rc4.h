#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The byte generator that fills the hash tables. It only makes numbers: nothing is enciphered
// with it. Keyed with a single zero byte.
class RC4 {
 public:
  constexpr RC4() {
    for (int i = 0; i < 256; ++i) state_[i] = static_cast<std::uint8_t>(i);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
      j = (j + state_[i]) & 255;
      Swap(i, j);
    }
  }

  constexpr std::uint8_t nextByte() {
    x_ = (x_ + 1) & 255;
    y_ = (y_ + state_[x_]) & 255;
    Swap(x_, y_);
    return state_[(state_[x_] + state_[y_]) & 255];
  }

  // Four successive bytes, first byte lowest, as a signed 32-bit integer.
  constexpr std::int32_t nextLong() {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 32; shift += 8) v |= std::uint32_t{nextByte()} << shift;
    return static_cast<std::int32_t>(v);
  }

 private:
  constexpr void Swap(int a, int b) {
    const std::uint8_t t = state_[a];
    state_[a] = state_[b];
    state_[b] = t;
  }

  int x_ = 0;
  int y_ = 0;
  std::array<std::uint8_t, 256> state_{};
};

}  // namespace engine
