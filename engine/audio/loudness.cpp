// K-weighting as broadcasters measure it: two biquads designed for the sample rate.
#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>

namespace eng::loudness {

namespace {

// Coefficients are already divided by a0. z1 and z2 carry the filter's memory between calls, so
// samples go in order and each signal needs its own instance.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

std::vector<double> Weighted(const std::vector<float>& mono, int rate) {
  const double pi = 3.14159265358979323846;
  // The head's high shelf: +4 dB above about 1.7 kHz.
  double k = std::tan(pi * 1681.974450955533 / rate);
  const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double q = 0.7071752369554196;
  double a0 = 1.0 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
               (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
               (1.0 - k / q + k * k) / a0};
  // Below the bass: a second-order high pass at about 38 Hz.
  k = std::tan(pi * 38.13547087602444 / rate);
  const double q2 = 0.5003270373238773;
  a0 = 1.0 + k / q2 + k * k;
  // The numerator sums to zero, so a constant offset in the input dies away instead of counting as
  // loudness.
  Biquad high{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
  std::vector<double> out(mono.size());
  for (size_t i = 0; i < mono.size(); ++i) out[i] = high.Run(shelf.Run(mono[i]));
  return out;
}

// A mean square of 0.01 gives -0.691 - 20 = -20.691; the threshold keeps zero out of the
// logarithm.
float Lufs(double meanSquare) {
  return meanSquare > 1e-12 ? static_cast<float>(-0.691 + 10.0 * std::log10(meanSquare)) : -120.f;
}

}  // namespace

// At 48000 Hz the defaults give len 144000 and step 4800, so 10 s yields (480000 - 144000) / 4800
// + 1 = 71 values. A signal shorter than one window yields none.
std::vector<float> ShortTerm(const std::vector<float>& mono, int rate, float window, float hop) {
  const std::vector<double> w = Weighted(mono, rate);
  const size_t len = static_cast<size_t>(window * static_cast<float>(rate));
  // At least one sample, or the loop below would never move on.
  const size_t step = std::max<size_t>(1, static_cast<size_t>(hop * static_cast<float>(rate)));
  std::vector<float> out;
  if (len == 0 || w.size() < len) return out;
  // Running sum of squares over the window.
  double sum = 0;
  for (size_t i = 0; i < len; ++i) sum += w[i] * w[i];
  for (size_t end = len;; end += step) {
    out.push_back(Lufs(sum / static_cast<double>(len)));
    if (end + step > w.size()) break;
    // Each sample entering pushes out the one len earlier, so a hop costs step additions, not len.
    for (size_t i = end; i < end + step; ++i) sum += w[i] * w[i] - w[i - len] * w[i - len];
    // Rounding can leave the total slightly below zero after loud samples leave.
    sum = std::max(sum, 0.0);
  }
  return out;
}

float Integrated(const std::vector<float>& mono, int rate) {
  const std::vector<double> w = Weighted(mono, rate);
  double sum = 0;
  for (double x : w) sum += x * x;
  return w.empty() ? -120.f : Lufs(sum / static_cast<double>(w.size()));
}

float Max(const std::vector<float>& values) {
  return values.empty() ? -120.f : *std::max_element(values.begin(), values.end());
}

// Taken by value because nth_element reorders it. An even count gives the upper middle: of -30,
// -20, -10, -5 it returns -10.
float Median(std::vector<float> values) {
  if (values.empty()) return -120.f;
  auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

}  // namespace eng::loudness
