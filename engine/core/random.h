#pragma once
// One seeded generator per run, so a run replays exactly. Integer ranges exclude the
// upper end, float ranges include both ends.
#include <array>
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends reachable.
  float Range(float minInclusive, float maxInclusive);
  float Value() { return Range(0.f, 1.f); }

  // The whole generator, to take up a sequence where it stood (a replay's start).
  using State = std::array<uint64_t, 4>;
  State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void set_state(const State& s);

 private:
  uint64_t s_[4];
};

}  // namespace eng
