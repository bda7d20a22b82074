#pragma once
// The one seedable random source (xoshiro256**, seeded through splitmix64). Its results are
// the same on every platform and build, so seeded tests are reproducible.

#include <cstdint>

namespace rt {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t Next();
  // Uniform in [min, max); min when the range is empty.
  int Range(int min, int max);
  // Uniform in [min, max].
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();

 private:
  uint64_t state_[4] = {};
};

// The running world's random source (throws std::logic_error when no world runs).
namespace Random {
void InitState(uint64_t seed);
int Range(int min, int max);
float Range(float min, float max);
float value();
}  // namespace Random

}  // namespace rt
