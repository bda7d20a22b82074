#include "engine/random_source.h"

#include <random>

namespace engine {

std::uint64_t RandomSource::Next() {
  // splitmix64: small, fast, and good enough for noise and weighted picks.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::int64_t RandomSource::Range(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  // Rejecting the top remainder keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t v = Next();
  while (v >= limit) v = Next();
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + v % span);
}

RandomSource& SharedRandomSource() {
  static RandomSource source{(std::uint64_t{std::random_device{}()} << 32) ^
                             std::random_device{}()};
  return source;
}

}  // namespace engine
