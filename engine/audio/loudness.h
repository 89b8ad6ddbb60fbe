#pragma once
// Loudness as a listener hears it: K-weighted (a high shelf for the head, a high pass
// below the bass) mean square over sliding windows, in LUFS. Short-term loudness is the
// 3 s window; a mix's balance is judged on it.
#include <vector>

namespace eng::loudness {

// One value a hop, each over the `window` seconds ending there; mono samples.
std::vector<float> ShortTerm(const std::vector<float>& mono, int rate, float window = 3.f,
                             float hop = 0.1f);
// Over the whole signal (no gating): -inf dB for silence is returned as -120.
float Integrated(const std::vector<float>& mono, int rate);
float Max(const std::vector<float>& values);
// The median: a piece's typical level, untouched by its loudest and quietest moments.
float Median(std::vector<float> values);

}  // namespace eng::loudness
