/*
 * Expands a 64-bit seed into four state words, steps them with integer arithmetic and maps the
 * output to ranges. All draws share that state, so a result depends on the seed and on every draw
 * made before it.
 */
#include "runtime/core/random.h"

#include "runtime/core/world.h"

namespace rt {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
  // k must lie in 1 to 63, as shifting a 64-bit value by 64 is undefined.
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void RandomSource::Seed(uint64_t seed) {
  // SplitMix advances seed by reference, so the words differ and cannot all be zero, a state Next
  // would never leave.
  for (uint64_t& s : state_) s = SplitMix(seed);
}

uint64_t RandomSource::Next() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

int RandomSource::Range(int min, int max) {
  // An empty range draws nothing, so the sequence does not advance.
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  // For a span of 10, limit is UINT64_MAX - 5: the top six values are redrawn.
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float RandomSource::Value() {
  // 24 random bits over 2^24 - 1 reach both ends.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float min, float max) {
  return min + (max - min) * Value();
}

namespace Random {
void InitState(uint64_t seed) {
  World::Get().random().Seed(seed);
}
int Range(int min, int max) {
  return World::Get().random().Range(min, max);
}
float Range(float min, float max) {
  return World::Get().random().Range(min, max);
}
float value() {
  return World::Get().random().Value();
}
}  // namespace Random

}  // namespace rt
