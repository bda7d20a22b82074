#pragma once

#include <cstdint>

namespace engine {

// The engine's one source of chance (the search's root noise and the book's weighted pick).
// Seeded, it repeats the same numbers, which is what tests and replays rely on.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : state_(seed) {}

  void Seed(std::uint64_t seed) { state_ = seed; }

  // A uniform integer in [lo, hi); lo when the range is empty.
  std::int64_t Range(std::int64_t lo, std::int64_t hi);

 private:
  std::uint64_t Next();

  std::uint64_t state_;
};

// The source shared by the program's searches unless one is given; seeded once from the system.
RandomSource& SharedRandomSource();

}  // namespace engine
