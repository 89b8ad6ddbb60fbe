// The game's sounds, synthesised at first use. The music is a short gamelan figure:
// metallophones on a pelog-like five-note scale over a gong cycle.
#include <cmath>
#include <map>
#include <mutex>

#include "content/art/library.h"
#include "engine/audio/synth.h"

namespace content::sounds {

namespace {

using eng::synth::Envelope;
using eng::synth::Noise;
using eng::synth::Note;
using eng::synth::Partial;
using eng::synth::Tone;
using eng::synth::Wave;

// Five degrees (ding dong deng dung dang), in cents above ding: uneven steps, the
// colour of pelog rather than of any western scale.
constexpr float kPelogCents[5] = {0.f, 120.f, 270.f, 540.f, 670.f};
constexpr float kDing = 293.66f;

// Degree d counts on through the octaves: 5 is ding an octave up, -5 an octave down.
float Pelog(int d) {
  int octave = (d >= 0 ? d / 5 : (d - 4) / 5);
  int step = d - octave * 5;
  return kDing * std::exp2(static_cast<float>(octave) + kPelogCents[step] / 1200.f);
}

// A bronze bar: the fundamental, its pair tuned a few hertz off (the shimmer of two
// instruments played together), and the bar's inharmonic overtone fading fast.
Tone Bar(float freq, float ring, float amp, float shimmerHz = 5.5f) {
  Tone t;
  t.freq = freq;
  t.hold = ring;
  t.amp = amp;
  t.env = Envelope{0.002f, 0.f, 1.f, 0.06f};
  t.partials = {Partial{1.f, 1.f, 3.f, 0.f}, Partial{1.f, 0.7f, 3.f, shimmerHz},
                Partial{2.76f, 0.22f, 11.f, 0.f}};
  return t;
}

// A hanging gong: partials that beat slowly against each other, a long fall.
Tone Gong(float freq, float ring, float amp) {
  Tone t;
  t.freq = freq;
  t.hold = ring;
  t.amp = amp;
  t.env = Envelope{0.012f, 0.f, 1.f, 0.4f};
  t.partials = {Partial{1.f, 1.f, 0.55f, 0.f}, Partial{1.f, 0.6f, 0.55f, 0.9f},
                Partial{2.f, 0.45f, 0.9f, 1.7f}, Partial{2.92f, 0.25f, 1.6f, 0.f},
                Partial{4.16f, 0.12f, 2.6f, 0.f}};
  return t;
}

std::vector<float> Coin() {
  Tone t;
  t.freq = 1661.f;
  t.hold = 0.38f;
  t.env = Envelope{0.001f, 0.f, 1.f, 0.05f};
  t.partials = {Partial{1.f, 1.f, 7.f, 0.f}, Partial{2.76f, 0.45f, 16.f, 0.f}};
  return Render(t);
}

std::vector<float> GongSound() {
  auto s = Render(Gong(65.f, 3.6f, 1.f));
  // The beater's soft thump at the strike.
  Noise strike;
  strike.hold = 0.02f;
  strike.env = Envelope{0.001f, 0.f, 1.f, 0.06f};
  strike.lowpassHz = 300.f;
  strike.amp = 0.8f;
  strike.seed = 7;
  eng::synth::MixInto(s, Render(strike), 0.f);
  return s;
}

std::vector<float> Hit() {
  Tone thud;
  thud.freq = 115.f;
  thud.endFreq = 42.f;
  thud.hold = 0.2f;
  thud.decay = 9.f;
  thud.env = Envelope{0.002f, 0.f, 1.f, 0.1f};
  thud.partials = {Partial{1.f, 1.f, 0.f, 0.f}, Partial{2.f, 0.3f, 18.f, 0.f}};
  auto s = Render(thud);
  Noise crunch;
  crunch.hold = 0.04f;
  crunch.env = Envelope{0.001f, 0.f, 1.f, 0.09f};
  crunch.lowpassHz = 1200.f;
  crunch.amp = 2.5f;
  crunch.seed = 11;
  eng::synth::MixInto(s, Render(crunch), 0.f);
  return s;
}

std::vector<float> Jump() {
  Noise whoosh;
  whoosh.hold = 0.2f;
  whoosh.env = Envelope{0.08f, 0.f, 1.f, 0.12f};
  whoosh.lowpassHz = 500.f;
  whoosh.lowpassEndHz = 4500.f;
  whoosh.highpassHz = 250.f;
  whoosh.amp = 3.f;
  whoosh.seed = 23;
  auto s = Render(whoosh);
  Tone rise;
  rise.freq = 260.f;
  rise.endFreq = 640.f;
  rise.hold = 0.2f;
  rise.amp = 0.25f;
  rise.env = Envelope{0.03f, 0.f, 1.f, 0.12f};
  eng::synth::MixInto(s, Render(rise), 0.f);
  return s;
}

std::vector<float> Slide() {
  Noise swish;
  swish.hold = 0.26f;
  swish.env = Envelope{0.04f, 0.2f, 0.5f, 0.15f};
  swish.lowpassHz = 6500.f;
  swish.lowpassEndHz = 2200.f;
  swish.highpassHz = 1100.f;
  swish.seed = 31;
  return Render(swish);
}

std::vector<float> Saved() {
  std::vector<Note> notes = {{0.f, Bar(Pelog(8), 0.5f, 0.8f, 4.f), 1.f},
                             {0.14f, Bar(Pelog(10), 0.75f, 1.f, 4.f), 1.f}};
  return eng::synth::Sequence(notes, 0.95f, false);
}

std::vector<float> Click() {
  Tone tick;
  tick.freq = 2400.f;
  tick.hold = 0.012f;
  tick.decay = 160.f;
  tick.env = Envelope{0.0005f, 0.f, 1.f, 0.01f};
  auto s = Render(tick);
  Noise edge;
  edge.hold = 0.003f;
  edge.env = Envelope{0.0005f, 0.f, 1.f, 0.005f};
  edge.highpassHz = 3000.f;
  edge.amp = 0.5f;
  edge.seed = 5;
  eng::synth::MixInto(s, Render(edge), 0.f);
  return s;
}

std::vector<float> BossCry() {
  Tone growl;
  growl.freq = 92.f;
  growl.endFreq = 68.f;
  growl.hold = 1.f;
  growl.wave = Wave::Saw;
  growl.vibratoHz = 5.5f;
  growl.vibratoSemitones = 0.6f;
  growl.env = Envelope{0.06f, 0.3f, 0.7f, 0.3f};
  growl.partials = {Partial{1.f, 1.f, 0.f, 0.f}, Partial{1.f, 0.8f, 0.f, 1.3f},
                    Partial{1.5f, 0.45f, 0.f, -0.8f}};
  auto s = Render(growl);
  Noise breath;
  breath.hold = 1.f;
  breath.env = Envelope{0.1f, 0.3f, 0.6f, 0.3f};
  breath.lowpassHz = 450.f;
  breath.amp = 1.2f;
  breath.seed = 41;
  eng::synth::MixInto(s, Render(breath), 0.f);
  return s;
}

// Two gong cycles of sixteen beats: the big gong opens the loop, the smaller kempur the
// second cycle; pot gongs mark the quarters, a muted kempli keeps the beat, the low
// jegogan carries the core melody every two beats and the gangsa elaborate it in eighths.
// Tails run round the loop's end into its start, so it repeats without a seam.
// The music's loop: two cycles of sixteen beats (its length is needed before it is made).
constexpr float kMusicSeconds = 12.f;

std::vector<float> Music() {
  constexpr float kBeat = 0.375f;
  constexpr int kCycle = 16;
  constexpr int kBeats = 2 * kCycle;
  static_assert(kBeats * kBeat == kMusicSeconds);
  const int pokok[kBeats / 2] = {2, 1, 2, 4, 3, 2, 1, 0, 1, 3, 2, 1, 4, 3, 1, 0};

  std::vector<Note> notes;
  notes.push_back({0.f, Gong(62.f, 5.f, 1.f), 0.9f});
  notes.push_back({kCycle * kBeat, Gong(98.f, 3.5f, 1.f), 0.6f});
  for (int b = 0; b < kBeats; ++b) {
    float t = b * kBeat;
    if (b % 4 == 0 && b % kCycle != 0) notes.push_back({t, Gong(Pelog(-2), 1.2f, 1.f), 0.22f});
    Tone kempli = Bar(Pelog(3) * 2.f, 0.08f, 1.f, 0.f);
    kempli.partials.front().decay = 40.f;
    notes.push_back({t, kempli, 0.05f});
  }
  for (int k = 0; k < kBeats / 2; ++k) {
    float t = 2 * k * kBeat;
    int p = pokok[k], q = pokok[(k + 1) % (kBeats / 2)];
    notes.push_back({t, Bar(Pelog(p - 5), 1.4f, 1.f, 3.f), 0.45f});
    const int figure[4] = {p + 5, p + 6, p + 5, q + 5};
    for (int e = 0; e < 4; ++e)
      notes.push_back(
          {t + e * kBeat * 0.5f, Bar(Pelog(figure[e]), 0.45f, 1.f), e % 2 ? 0.2f : 0.26f});
  }
  return eng::synth::Sequence(notes, kBeats * kBeat, true);
}

}  // namespace

namespace {

std::vector<float> Synthesise(const std::string& name) {
  std::vector<float> s;
  float peak = 0.9f;
  if (name == "coin")
    s = Coin();
  else if (name == "gong")
    s = GongSound();
  else if (name == "hit")
    s = Hit();
  else if (name == "jump")
    s = Jump();
  else if (name == "slide")
    s = Slide();
  else if (name == "saved")
    s = Saved();
  else if (name == "click")
    s = Click();
  else if (name == "boss_cry")
    s = BossCry();
  else if (name == "music") {
    s = Music();
    peak = 0.7f;  // under the effects
  } else {
    LOG_WARN("sounds: no clip named '", name, "'; a short silence plays instead");
    s.assign(4410, 0.f);
  }
  eng::synth::Normalise(s, peak);
  return s;
}

}  // namespace

eng::ClipRef BuildClip(const std::string& name) {
  return eng::synth::MakeClip(name, Synthesise(name));
}

eng::ClipRef GetClip(const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, eng::ClipRef> cache;
  std::lock_guard lock(mu);
  auto& slot = cache[name];
  // The music takes most of the start-up's synthesis: it is made in the background and
  // the first bars play as silence on a slow device.
  if (!slot && name == "music")
    slot = eng::synth::MakeLater(name, kMusicSeconds, [] { return Synthesise("music"); });
  if (!slot) slot = BuildClip(name);
  return slot;
}

}  // namespace content::sounds
