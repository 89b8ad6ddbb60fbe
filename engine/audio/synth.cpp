// Tones rendered from partials and envelopes into PCM clips.
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace eng::synth {

namespace {

// Renders tones and noise into mono float buffers, places notes on a timeline and wraps the result
// as clips. Both Render functions size their buffer as hold plus release and shape it with
// EnvelopeCurve; they depend only on their arguments and the constant sine table, so background
// jobs can run them. Sequence renders each note and adds it with MixInto, and Normalise can then
// set the level. MakeClip takes finished samples, while MakeLater fixes the length first and
// leaves the samples to a callback.
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// One sine cycle; a table with linear interpolation is ample for game sounds and keeps
// the music's hundred notes well inside the start-up budget.
const std::array<float, kTableSize + 1>& SineTable() {
  // A function-local static is built once even when several jobs render at the same time. The
  // extra last entry closes the cycle, so Sine can read t[i + 1] at i = 4095 without wrapping.
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
      t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
    return t;
  }();
  return table;
}

// Phase as a 32-bit fraction of a cycle: it wraps by itself, and its top bits index the
// table while the rest interpolate.
inline float Sine(const std::array<float, kTableSize + 1>& t, uint32_t phase) {
  // The top 12 bits are the index and the low 20 the fraction: phase 0x40000000, a quarter cycle,
  // gives i = 1024 and f = 0, so the result is 1.
  uint32_t i = phase >> (32 - kTableBits);
  float f = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) *
            (1.f / static_cast<float>(1u << (32 - kTableBits)));
  return t[i] + (t[i + 1] - t[i]) * f;
}

constexpr double kCycle = 4294967296.0;  // one cycle in phase units

size_t Samples(float seconds, int rate) {
  return seconds > 0 && rate > 0 ? static_cast<size_t>(std::lround(seconds * rate)) : 0;
}

// Release starts from the level reached at `hold`, not from the sustain level, so a short note
// does not jump: with attack 0.1 s and hold 0.05 s it falls from 0.5. A zero attack or decay fails
// its comparison in `held` and is never divided by.
std::vector<float> EnvelopeCurve(const Envelope& e, float hold, size_t n, int rate) {
  std::vector<float> env(n);
  const float a = std::max(e.attack, 0.f), d = std::max(e.decay, 0.f);
  const float s = std::clamp(e.sustain, 0.f, 1.f), r = std::max(e.release, 0.f);
  auto held = [&](float t) {
    if (t < a) return t / a;
    if (t < a + d) return 1.f + (s - 1.f) * (t - a) / d;
    return s;
  };
  const float atRelease = held(hold);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate;
    if (t < hold)
      env[i] = held(t);
    else
      env[i] = r > 0 ? atRelease * std::max(0.f, 1.f - (t - hold) / r) : 0.f;
  }
  return env;
}

struct Harmonic {
  float mult;
  float amp;
};

std::vector<Harmonic> Harmonics(Wave w, float freq, int rate) {
  std::vector<Harmonic> h;
  const float nyquist = 0.5f * rate;
  const int kMax = w == Wave::Saw ? 16 : 32;  // saw-ish is enough for a growl
  for (int k = 1; k <= kMax; ++k) {
    // Harmonics at or above half the rate would fold back as false tones. A 5000 Hz saw at 44100
    // Hz keeps k = 1 to 4 and stops at 25000.
    if (freq * k >= nyquist) break;
    float fk = static_cast<float>(k);
    switch (w) {
      case Wave::Sine:
        if (k == 1) h.push_back({1.f, 1.f});
        break;
      case Wave::Saw:
        h.push_back({fk, 1.f / fk});
        break;
      case Wave::Square:
        if (k % 2) h.push_back({fk, 1.f / fk});
        break;
      case Wave::Triangle:
        // Odd harmonics with alternating sign: 1, -1/9, 1/25.
        if (k % 2) h.push_back({fk, ((k / 2) % 2 ? -1.f : 1.f) / (fk * fk)});
        break;
    }
  }
  return h;
}

}  // namespace

float Seconds(const Tone& t) { return t.hold + std::max(t.env.release, 0.f); }
float Seconds(const Noise& n) { return n.hold + std::max(n.env.release, 0.f); }

std::vector<float> Render(const Tone& tone, int rate) {
  const size_t n = Samples(Seconds(tone), rate);
  std::vector<float> out(n, 0.f);
  if (n == 0 || tone.freq <= 0) return out;
  const auto& table = SineTable();
  const std::vector<float> env = EnvelopeCurve(tone.env, tone.hold, n, rate);

  // The base frequency of every sample, in cycles per sample: glide, then vibrato.
  const bool steady = tone.endFreq <= 0 && (tone.vibratoSemitones == 0.f || tone.vibratoHz <= 0.f);
  std::vector<float> inc;
  if (!steady) {
    inc.resize(n);
    // The nth root of the whole ratio, applied at every sample, covers equal intervals in equal
    // times: 880 to 440 Hz passes about 622 halfway. n includes the release, so the glide runs on
    // through it.
    const double glide =
        tone.endFreq > 0 ? std::pow(double(tone.endFreq) / tone.freq, 1.0 / n) : 1.0;
    double f = tone.freq;
    uint32_t vibPhase = 0;
    const auto vibStep = static_cast<uint32_t>(double(tone.vibratoHz) / rate * kCycle);
    for (size_t i = 0; i < n; ++i) {
      float v = 1.f;
      if (tone.vibratoSemitones != 0.f && tone.vibratoHz > 0.f) {
        v = std::exp2(tone.vibratoSemitones * Sine(table, vibPhase) / 12.f);
        vibPhase += vibStep;
      }
      inc[i] = static_cast<float>(f) * v / rate;
      f *= glide;
    }
  }
  // Harmonics are chosen for the highest pitch the tone can reach, so none crosses half the rate
  // during a glide or vibrato.
  float maxFreq =
      std::max(tone.freq, tone.endFreq) * std::exp2(std::abs(tone.vibratoSemitones) / 12.f);

  // A partial that has died away 100 dB below the tone is not worth computing on.
  const float quiet = std::abs(tone.amp) * 1e-5f;
  for (const Partial& p : tone.partials) {
    const float fp = maxFreq * p.ratio + p.detuneHz;
    if (fp <= 0) continue;
    // Decay is a rate per second: a sum of 3 leaves about 5% after one second.
    const auto fall = static_cast<float>(std::exp(-(double(p.decay) + tone.decay) / rate));
    for (const Harmonic& h : Harmonics(tone.wave, fp, rate)) {
      const double mult = double(p.ratio) * h.mult;
      const double detune = double(p.detuneHz) * h.mult / rate;
      float amp = tone.amp * p.amp * h.amp;
      uint32_t phase = 0;
      if (steady) {
        const auto step =
            static_cast<uint32_t>((double(tone.freq) / rate * mult + detune) * kCycle);
        for (size_t i = 0; i < n && std::abs(amp) > quiet; ++i) {
          out[i] += amp * env[i] * Sine(table, phase);
          phase += step;
          amp *= fall;
        }
      } else {
        for (size_t i = 0; i < n && std::abs(amp) > quiet; ++i) {
          out[i] += amp * env[i] * Sine(table, phase);
          phase += static_cast<uint32_t>((inc[i] * mult + detune) * kCycle);
          amp *= fall;
        }
      }
    }
  }
  return out;
}

std::vector<float> Render(const Noise& noise, int rate) {
  const size_t n = Samples(Seconds(noise), rate);
  std::vector<float> out(n, 0.f);
  if (n == 0) return out;
  const std::vector<float> env = EnvelopeCurve(noise.env, noise.hold, n, rate);
  // A xorshift state of 0 stays 0, so seed 0 is replaced. Equal seeds give equal noise.
  uint32_t x = noise.seed ? noise.seed : 0x9e3779b9u;
  const double twoPi = 2.0 * std::numbers::pi;
  auto coef = [&](double hz) { return 1.0 - std::exp(-twoPi * std::min(hz, 0.45 * rate) / rate); };
  const bool lowpass = noise.lowpassHz > 0;
  double cutoff = noise.lowpassHz;
  const double glide = lowpass && noise.lowpassEndHz > 0
                           ? std::pow(double(noise.lowpassEndHz) / cutoff, 1.0 / n)
                           : 1.0;
  double lpA = lowpass ? coef(cutoff) : 1.0;
  const double hpA = noise.highpassHz > 0 ? coef(noise.highpassHz) : 0.0;
  double lp1 = 0, lp2 = 0, hpLow = 0;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    double w = static_cast<double>(x) / 2147483648.0 - 1.0;
    if (lowpass) {
      // The exponential in coef is costly, so a moving cutoff refreshes it every 32 samples, while
      // the cutoff itself glides at each one.
      if ((i & 31) == 0 && glide != 1.0) lpA = coef(cutoff);
      cutoff *= glide;
      // Two poles: a softer, more airy roll-off than one.
      lp1 += lpA * (w - lp1);
      lp2 += lpA * (lp1 - lp2);
      w = lp2;
    }
    if (hpA > 0) {
      hpLow += hpA * (w - hpLow);
      w -= hpLow;
    }
    out[i] = static_cast<float>(w) * noise.amp * env[i];
  }
  return out;
}

void MixInto(std::vector<float>& dst, const std::vector<float>& src, float atSeconds, float gain,
             bool wrap, int rate) {
  if (dst.empty() || src.empty()) return;
  const size_t len = dst.size();
  size_t at = Samples(std::max(atSeconds, 0.f), rate);
  if (wrap)
    at %= len;
  else if (at >= len)
    return;
  for (size_t i = 0; i < src.size(); ++i) {
    size_t j = at + i;
    if (j >= len) {
      if (!wrap) break;
      // With 100 samples, a start at 90 and a source of 30, this fills 90 to 99 and then 0 to 19.
      // In a looping Sequence the tail of the last notes thus sounds under the start.
      j %= len;
    }
    dst[j] += src[i] * gain;
  }
}

std::vector<float> Sequence(const std::vector<Note>& notes, float lengthSeconds, bool loop,
                            int rate) {
  std::vector<float> out(Samples(lengthSeconds, rate), 0.f);
  for (const Note& note : notes)
    MixInto(out, Render(note.tone, rate), note.at, note.gain, loop, rate);
  return out;
}

float Peak(const std::vector<float>& s) {
  float p = 0.f;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

void Normalise(std::vector<float>& s, float peak) {
  float p = Peak(s);
  // A silent buffer has no peak to divide by and is left as it is.
  if (p <= 0.f || !std::isfinite(p)) return;
  float k = peak / p;
  for (float& x : s) x *= k;
}

ClipRef MakeClip(std::string name, std::vector<float> samples, int rate) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = rate;
  c->frames = samples.size();
  c->samples = std::move(samples);
  return c;
}

ClipRef MakeLater(std::string name, float seconds, std::function<std::vector<float>()> make,
                  UntilMade untilMade, int rate) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = rate;
  // Known before any sample exists, so length(), looping and voice positions work while the clip
  // is still silent. The plain fields are set before FillLater gets the clip, as the job may start
  // from then on.
  c->frames = Samples(seconds, rate);
  c->untilMade = untilMade;
  // Silence until made, and if the making fails.
  c->making = FillLater(c, &AudioClip::samples, c->frames, std::move(make));
  return c;
}

}  // namespace eng::synth
