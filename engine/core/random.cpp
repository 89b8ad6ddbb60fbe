// The run's seeded generator and its ranges.
#include "engine/core/random.h"

namespace eng {

// Advances x in place, so repeated calls on one variable give successive words.
static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The mixing is one-to-one and the four counters differ, so the four words differ and the state is
// never all zero, even for seed 0.
void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

void Random::set_state(const State& s) {
  for (int i = 0; i < 4; ++i) s_[i] = s[i];
  // An all-zero state would yield zeros for ever.
  if (!(s_[0] | s_[1] | s_[2] | s_[3])) Seed(0);
}

// k must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
static inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t Random::NextU64() {  // xoshiro256**
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes; the updates below feed each other, so their order fixes the
  // sequence.
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range uses up no draw, so later numbers do not shift.
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Draws from limit up are redrawn to keep remainders equally likely: for span 10, the top six
  // values go.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 bits over [0, 2^24 - 1] so that both ends come up.
  float u = static_cast<float>(NextU64() >> 40) / 16777215.0f;
  return minInclusive + (maxInclusive - minInclusive) * u;
}

}  // namespace eng
