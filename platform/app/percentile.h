#pragma once
// The frame-time figures both drawing programs report: the nearest-rank percentile.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace app {

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i =
      std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace app
