// The game's sounds, synthesised in the background from when they are first asked for.
// The music is a short gamelan figure: metallophones on a pelog-like five-note scale
// over a gong cycle.
#include <cmath>
#include <functional>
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

// A sound as what it takes to make it: its length is known at once, its samples are
// made later (in the background, or when first played).
struct Recipe {
  float seconds = 0.1f;
  std::function<std::vector<float>()> make;
  float peak = 0.9f;
  eng::UntilMade untilMade = eng::UntilMade::MakeOnPlay;
};

// A first layer that sets the sound's length, and what is mixed in from its start.
Recipe Layered(const Tone& first, std::vector<Tone> tones = {}, std::vector<Noise> noises = {}) {
  return {Seconds(first), [=] {
            auto s = Render(first);
            for (const Tone& t : tones) eng::synth::MixInto(s, Render(t), 0.f);
            for (const Noise& n : noises) eng::synth::MixInto(s, Render(n), 0.f);
            return s;
          }};
}
Recipe Layered(const Noise& first, std::vector<Tone> tones = {}) {
  return {Seconds(first), [=] {
            auto s = Render(first);
            for (const Tone& t : tones) eng::synth::MixInto(s, Render(t), 0.f);
            return s;
          }};
}

Recipe Coin() {
  Tone t;
  t.freq = 1661.f;
  t.hold = 0.38f;
  t.env = Envelope{0.001f, 0.f, 1.f, 0.05f};
  t.partials = {Partial{1.f, 1.f, 7.f, 0.f}, Partial{2.76f, 0.45f, 16.f, 0.f}};
  return Layered(t);
}

Recipe GongSound() {
  // The beater's soft thump at the strike.
  Noise strike;
  strike.hold = 0.02f;
  strike.env = Envelope{0.001f, 0.f, 1.f, 0.06f};
  strike.lowpassHz = 300.f;
  strike.amp = 0.8f;
  strike.seed = 7;
  return Layered(Gong(65.f, 3.6f, 1.f), {}, {strike});
}

Recipe Hit() {
  Tone thud;
  thud.freq = 115.f;
  thud.endFreq = 42.f;
  thud.hold = 0.2f;
  thud.decay = 9.f;
  thud.env = Envelope{0.002f, 0.f, 1.f, 0.1f};
  thud.partials = {Partial{1.f, 1.f, 0.f, 0.f}, Partial{2.f, 0.3f, 18.f, 0.f}};
  Noise crunch;
  crunch.hold = 0.04f;
  crunch.env = Envelope{0.001f, 0.f, 1.f, 0.09f};
  crunch.lowpassHz = 1200.f;
  crunch.amp = 2.5f;
  crunch.seed = 11;
  return Layered(thud, {}, {crunch});
}

Recipe Jump() {
  Noise whoosh;
  whoosh.hold = 0.2f;
  whoosh.env = Envelope{0.08f, 0.f, 1.f, 0.12f};
  whoosh.lowpassHz = 500.f;
  whoosh.lowpassEndHz = 4500.f;
  whoosh.highpassHz = 250.f;
  whoosh.amp = 3.f;
  whoosh.seed = 23;
  Tone rise;
  rise.freq = 260.f;
  rise.endFreq = 640.f;
  rise.hold = 0.2f;
  rise.amp = 0.25f;
  rise.env = Envelope{0.03f, 0.f, 1.f, 0.12f};
  return Layered(whoosh, {rise});
}

Recipe Slide() {
  Noise swish;
  swish.hold = 0.26f;
  swish.env = Envelope{0.04f, 0.2f, 0.5f, 0.15f};
  swish.lowpassHz = 6500.f;
  swish.lowpassEndHz = 2200.f;
  swish.highpassHz = 1100.f;
  swish.seed = 31;
  return Layered(swish);
}

Recipe Saved() {
  constexpr float kSeconds = 0.95f;
  std::vector<Note> notes = {{0.f, Bar(Pelog(8), 0.5f, 0.8f, 4.f), 1.f},
                             {0.14f, Bar(Pelog(10), 0.75f, 1.f, 4.f), 1.f}};
  return {kSeconds, [=] { return eng::synth::Sequence(notes, kSeconds, false); }};
}

Recipe Click() {
  Tone tick;
  tick.freq = 2400.f;
  tick.hold = 0.012f;
  tick.decay = 160.f;
  tick.env = Envelope{0.0005f, 0.f, 1.f, 0.01f};
  Noise edge;
  edge.hold = 0.003f;
  edge.env = Envelope{0.0005f, 0.f, 1.f, 0.005f};
  edge.highpassHz = 3000.f;
  edge.amp = 0.5f;
  edge.seed = 5;
  return Layered(tick, {}, {edge});
}

Recipe BossCry() {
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
  Noise breath;
  breath.hold = 1.f;
  breath.env = Envelope{0.1f, 0.3f, 0.6f, 0.3f};
  breath.lowpassHz = 450.f;
  breath.amp = 1.2f;
  breath.seed = 41;
  return Layered(growl, {}, {breath});
}

// Two gong cycles of sixteen beats: the big gong opens the loop, the smaller kempur the
// second cycle; pot gongs mark the quarters, a muted kempli keeps the beat, the low
// jegogan carries the core melody every two beats and the gangsa elaborate it in eighths.
// Tails run round the loop's end into its start, so it repeats without a seam.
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

Recipe Find(const std::string& name) {
  if (name == "coin") return Coin();
  if (name == "gong") return GongSound();
  if (name == "hit") return Hit();
  if (name == "jump") return Jump();
  if (name == "slide") return Slide();
  if (name == "saved") return Saved();
  if (name == "click") return Click();
  if (name == "boss_cry") return BossCry();
  // Far too long to make when first played: it keeps time in silence until it is made.
  // Under the effects.
  if (name == "music") return {kMusicSeconds, Music, 0.7f, eng::UntilMade::PlaySilence};
  LOG_WARN("sounds: no clip named '", name, "'; a short silence plays instead");
  return {0.1f, [] { return std::vector<float>(4410, 0.f); }};
}

// The samples of a recipe, scaled to its peak.
std::vector<float> Make(const Recipe& r) {
  std::vector<float> s = r.make();
  eng::synth::Normalise(s, r.peak);
  return s;
}

}  // namespace

eng::ClipRef BuildClip(const std::string& name) {
  return eng::synth::MakeClip(name, Make(Find(name)));
}

eng::ClipRef GetClip(const std::string& name) {
  // Never torn down: the background may still be making a clip as the program ends.
  static auto* mu = new std::mutex;
  static auto* cache = new std::map<std::string, eng::ClipRef>;
  std::lock_guard lock(*mu);
  auto& slot = (*cache)[name];
  if (!slot) {
    Recipe r = Find(name);
    const float seconds = r.seconds;
    const eng::UntilMade until = r.untilMade;
    slot = eng::synth::MakeLater(
        name, seconds, [r = std::move(r)] { return Make(r); }, until);
  }
  return slot;
}

}  // namespace content::sounds
