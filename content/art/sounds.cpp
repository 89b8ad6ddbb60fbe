// The game's sounds, synthesised in the background from when they are first asked for.
// The music is gamelan: metallophones on a pelog-like five-note scale over gong cycles,
// three pieces (menu, run, fight) each over a minute before it repeats.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "content/art/library.h"
#include "engine/audio/synth.h"
#include "game/core/asset_names.h"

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

Recipe Lane() {
  // A soft brush of air: heard, never in the way of a dodge made twice a second.
  Noise brush;
  brush.hold = 0.05f;
  brush.env = Envelope{0.02f, 0.f, 1.f, 0.07f};
  brush.lowpassHz = 2600.f;
  brush.lowpassEndHz = 1200.f;
  brush.highpassHz = 500.f;
  brush.seed = 13;
  Recipe r = Layered(brush);
  r.peak = 0.45f;
  return r;
}

Recipe Land() {
  Tone thump;
  thump.freq = 150.f;
  thump.endFreq = 62.f;
  thump.hold = 0.07f;
  thump.decay = 14.f;
  thump.env = Envelope{0.002f, 0.f, 1.f, 0.06f};
  Noise grit;
  grit.hold = 0.025f;
  grit.env = Envelope{0.001f, 0.f, 1.f, 0.05f};
  grit.lowpassHz = 900.f;
  grit.amp = 0.8f;
  grit.seed = 17;
  Recipe r = Layered(thump, {}, {grit});
  r.peak = 0.6f;
  return r;
}

// The shield rising round him: three quick bars climbing, over a bright shimmer.
Recipe ShieldOn() {
  constexpr float kSeconds = 0.9f;
  std::vector<Note> notes = {{0.f, Bar(Pelog(10), 0.3f, 1.f, 7.f), 0.7f},
                             {0.07f, Bar(Pelog(12), 0.3f, 1.f, 7.f), 0.8f},
                             {0.14f, Bar(Pelog(14), 0.6f, 1.f, 7.f), 1.f}};
  Noise shimmer;
  shimmer.hold = 0.3f;
  shimmer.env = Envelope{0.1f, 0.f, 1.f, 0.35f};
  shimmer.highpassHz = 5000.f;
  shimmer.amp = 0.25f;
  shimmer.seed = 19;
  return {kSeconds,
          [=] {
            auto s = eng::synth::Sequence(notes, kSeconds, false);
            eng::synth::MixInto(s, Render(shimmer), 0.f);
            return s;
          },
          0.7f};
}

// Barong's strike on the demon: a cracked bronze crash over a body blow.
Recipe BossHit() {
  Tone crash = Gong(330.f, 0.45f, 1.f);
  crash.partials.push_back(Partial{3.7f, 0.5f, 7.f, 0.f});
  crash.env = Envelope{0.001f, 0.f, 1.f, 0.2f};
  Tone blow;
  blow.freq = 120.f;
  blow.endFreq = 55.f;
  blow.hold = 0.15f;
  blow.decay = 10.f;
  blow.amp = 1.2f;
  Noise split;
  split.hold = 0.06f;
  split.env = Envelope{0.001f, 0.f, 1.f, 0.12f};
  split.highpassHz = 1800.f;
  split.amp = 1.6f;
  split.seed = 29;
  return Layered(crash, {blow}, {split});
}

// He arrives: the big gong struck hard under his growl.
Recipe BossEnter() {
  Recipe cry = BossCry();
  Noise strike;
  strike.hold = 0.03f;
  strike.env = Envelope{0.001f, 0.f, 1.f, 0.1f};
  strike.lowpassHz = 400.f;
  strike.seed = 37;
  const Tone gong = Gong(49.f, 2.2f, 1.f);
  return {Seconds(gong), [=] {
            auto s = Render(gong);
            eng::synth::MixInto(s, Render(strike), 0.f);
            eng::synth::MixInto(s, cry.make(), 0.25f, 0.7f);
            return s;
          }};
}

// The stage won: the gangsa run up the scale and the gong closes it.
Recipe Win() {
  constexpr float kSeconds = 3.2f;
  std::vector<Note> notes;
  const int run[] = {5, 6, 7, 8, 9, 10, 12};
  for (int i = 0; i < 7; ++i) notes.push_back({i * 0.11f, Bar(Pelog(run[i]), 0.5f, 1.f), 0.6f});
  notes.push_back({0.8f, Bar(Pelog(15), 1.6f, 1.f, 4.f), 0.9f});
  notes.push_back({0.8f, Bar(Pelog(10), 1.6f, 1.f, 4.f), 0.6f});
  notes.push_back({0.8f, Gong(62.f, 2.f, 1.f), 0.8f});
  return {kSeconds, [=] { return eng::synth::Sequence(notes, kSeconds, false); }};
}

// The run lost: a slow fall to the low gong.
Recipe Lose() {
  constexpr float kSeconds = 2.6f;
  std::vector<Note> notes;
  const int fall[] = {8, 6, 4, 3};
  for (int i = 0; i < 4; ++i)
    notes.push_back({i * 0.28f, Bar(Pelog(fall[i]), 0.6f, 1.f, 2.f), 0.7f});
  notes.push_back({1.12f, Bar(Pelog(-2), 1.f, 1.f, 1.5f), 0.8f});
  notes.push_back({1.12f, Gong(55.f, 1.f, 1.f), 0.7f});
  return {kSeconds, [=] { return eng::synth::Sequence(notes, kSeconds, false); }};
}

// ---- music ----
// Each piece is a gong cycle of sixteen beats played as several phrases (each its own
// core melody and figuration) in an order over a minute long, so nothing short is heard
// over and over. The phrases share their last two beats, the big gong that opens them
// and the tone it closes on: what rings past a phrase's end wraps into its own start, and
// so sounds the same whichever phrase came before. Made at half rate (the bars reach a
// few kilohertz), a phrase at a time in the background.
constexpr int kMusicRate = 22050;
constexpr int kCycle = 16;

struct Style {
  const char* name;
  float beat;   // seconds
  int perBeat;  // gangsa notes a beat: 1, 2 or 4
  float ding;   // the scale's first tone: each piece in its own register
  float gain;   // fixed, so every phrase of a piece sits at one level
  float gangsa, jegogan, kempli;
  bool kendang, ceng;
  std::vector<std::array<int, 8>> pokok;  // core melodies, one a phrase; each ends on 0
  std::vector<int> order;                 // phrase indices, once through the piece
};

float Tuned(const Style& st, int d) { return Pelog(d) * st.ding / kDing; }

// Figures from one core tone to the next over two beats: neighbour notes, a turn, a leap
// through the octave, a repeated-note pulse; a phrase draws its own mix of them.
int FigureNote(int shape, int p, int q, int i, int n) {
  const float f = static_cast<float>(i) / static_cast<float>(n);
  switch (shape % 4) {
    case 0:  // walk from p up a step and onto q
      return f < 0.5f ? p + (i % 2) : q + ((i + 1) % 2);
    case 1:  // turn round p, then q
      return i == n - 1 ? q : p + (i % 4 == 1 ? 1 : i % 4 == 3 ? -1 : 0);
    case 2:  // the octave leap
      return i % 2 ? p + 5 : p + (f < 0.5f ? 0 : q - p);
    default:  // the pulse on p, q at the end
      return i >= n - 2 ? q : p;
  }
}

using Noises = std::vector<std::pair<float, Noise>>;  // each with its start, in seconds

// A kendang stroke: the low open "dag" or the high slapped "tak".
void Drum(bool low, uint32_t seed, float at, float gain, std::vector<Note>& notes, Noises& noises) {
  Tone t;
  t.freq = low ? 95.f : 210.f;
  t.endFreq = low ? 70.f : 170.f;
  t.hold = low ? 0.12f : 0.05f;
  t.decay = low ? 14.f : 30.f;
  t.env = Envelope{0.001f, 0.f, 1.f, 0.05f};
  notes.push_back({at, t, gain});
  Noise slap;
  slap.hold = 0.01f;
  slap.env = Envelope{0.001f, 0.f, 1.f, low ? 0.04f : 0.06f};
  slap.lowpassHz = low ? 700.f : 4000.f;
  slap.highpassHz = low ? 0.f : 900.f;
  slap.amp = gain * (low ? 0.6f : 1.1f);
  slap.seed = seed;
  noises.push_back({at, slap});
}

std::vector<float> Phrase(const Style& st, int index) {
  const auto& pokok = st.pokok[static_cast<size_t>(index)];
  const float len = kCycle * st.beat;
  std::vector<Note> notes;
  Noises noises;
  notes.push_back({0.f, Gong(st.ding * 0.21f, 4.5f, 1.f), 0.8f});
  if (index % 2) notes.push_back({8 * st.beat, Gong(st.ding * 0.33f, 2.5f, 1.f), 0.45f});
  for (int b = 0; b < kCycle; ++b) {
    const float t = b * st.beat;
    if (b % 4 == 2) notes.push_back({t, Gong(Tuned(st, -2), 1.f, 1.f), 0.2f});
    Tone kempli = Bar(Tuned(st, 3) * 2.f, 0.06f, 1.f, 0.f);
    kempli.partials.front().decay = 40.f;
    notes.push_back({t, kempli, st.kempli});
    if (st.kendang) {
      // The drum leads: low strokes on the strong beats, slaps between; each phrase its
      // own, the last beat the same in all.
      const bool last = b == kCycle - 1;
      const int pattern = last ? 0b1011 : (0b1001 ^ ((index * 5 + b * 3) & 0b0110));
      for (int k = 0; k < 4; ++k) {
        if (!(pattern >> k & 1)) continue;
        Drum(k == 0, static_cast<uint32_t>(100 + b * 4 + k), t + k * st.beat / 4,
             k == 0 ? 0.5f : 0.3f, notes, noises);
      }
    }
    if (st.ceng && b % 2 == 1) {
      Noise c;
      c.hold = 0.015f;
      c.env = Envelope{0.001f, 0.f, 1.f, 0.07f};
      c.highpassHz = 6000.f;
      c.amp = 0.35f;
      c.seed = static_cast<uint32_t>(300 + b);
      noises.push_back({t + st.beat / 2, c});
    }
  }
  for (int k = 0; k < 8; ++k) {
    const float t = 2 * k * st.beat;
    const int p = pokok[static_cast<size_t>(k)];
    const int q = k < 7 ? pokok[static_cast<size_t>(k + 1)] : pokok[0];
    notes.push_back({t + st.beat, Bar(Tuned(st, p - 5), 1.4f, 1.f, 3.f), st.jegogan});
    const int n = 2 * st.perBeat;
    // The last two beats are the shared cadence: the same shape onto the same tone.
    const int shape = k == 7 ? 3 : (index + k * (index + 1)) % 4;
    const int to = k == 7 ? 0 : q;
    const int from = k == 7 ? 0 : p;
    for (int i = 0; i < n; ++i) {
      const float at = t + i * st.beat / st.perBeat;
      const float accent = i % st.perBeat == 0 ? 1.f : 0.8f;
      notes.push_back({at, Bar(Tuned(st, FigureNote(shape, from, to, i, n) + 5), 0.4f, 1.f),
                       st.gangsa * accent});
    }
  }
  // Only the shared cadence may ring on past the end (into the next phrase's start, the
  // same start in every phrase): everything before it dies away inside its own phrase.
  const float cadence = (kCycle - 2) * st.beat;
  for (Note& n : notes)
    if (n.at < cadence)
      n.tone.hold = std::max(0.01f, std::min(n.tone.hold, len - n.at - n.tone.env.release));
  auto s = eng::synth::Sequence(notes, len, true, kMusicRate);
  for (const auto& [at, n] : noises)
    eng::synth::MixInto(s, Render(n, kMusicRate), at, 1.f, true, kMusicRate);
  for (float& x : s) x = std::clamp(x * st.gain, -0.95f, 0.95f);
  return s;
}

const Style& MenuStyle() {
  // Slow and open: the village before the feast.
  static const Style st{game::clips::kMusicMenu,
                        0.55f,
                        1,
                        kDing,
                        0.55f,
                        0.3f,
                        0.45f,
                        0.03f,
                        false,
                        false,
                        {{2, 1, 2, 4, 3, 2, 1, 0},
                         {4, 3, 4, 2, 1, 2, 3, 0},
                         {1, 2, 4, 3, 2, 4, 1, 0},
                         {3, 4, 1, 2, 4, 3, 2, 0}},
                        {0, 1, 0, 2, 1, 3, 2, 3}};
  return st;
}

const Style& RunStyle() {
  static const Style st{game::clips::kMusicRun,
                        0.375f,
                        2,
                        kDing,
                        0.55f,
                        0.24f,
                        0.45f,
                        0.05f,
                        true,
                        false,
                        {{2, 1, 2, 4, 3, 2, 1, 0},
                         {1, 3, 2, 1, 4, 3, 1, 0},
                         {4, 2, 3, 1, 2, 4, 3, 0},
                         {3, 1, 4, 2, 1, 3, 2, 0},
                         {2, 4, 1, 3, 4, 2, 1, 0}},
                        {0, 1, 0, 2, 3, 1, 4, 2, 0, 3, 4, 1}};
  return st;
}

const Style& FightStyle() {
  // Fast and low: the drum and the cymbals drive, the gangsa interlock in fours.
  static const Style st{game::clips::kMusicFight,
                        0.3f,
                        4,
                        kDing * 0.84f,
                        0.5f,
                        0.17f,
                        0.5f,
                        0.06f,
                        true,
                        true,
                        {{1, 0, 1, 3, 2, 1, 4, 0},
                         {3, 4, 3, 1, 2, 3, 1, 0},
                         {2, 1, 4, 3, 1, 2, 4, 0},
                         {4, 3, 2, 4, 1, 3, 2, 0},
                         {1, 3, 1, 2, 4, 2, 3, 0}},
                        {0, 1, 2, 0, 3, 1, 4, 2, 3, 0, 4, 1, 2, 3}};
  return st;
}

const Style* FindStyle(const std::string& name) {
  for (const Style* st : {&MenuStyle(), &RunStyle(), &FightStyle()})
    if (name == st->name) return st;
  return nullptr;
}

// A piece from its phrases, each made by `part`, in the style's order.
template <class MakePart>
eng::ClipRef Piece(const Style& st, MakePart part) {
  std::vector<eng::ClipRef> made;
  for (size_t i = 0; i < st.pokok.size(); ++i) made.push_back(part(static_cast<int>(i)));
  std::vector<eng::ClipRef> parts;
  for (int i : st.order) parts.push_back(made[static_cast<size_t>(i)]);
  return eng::JoinClips(st.name, std::move(parts));
}

Recipe Find(const std::string& name) {
  if (name == game::clips::kCoin) return Coin();
  if (name == game::clips::kGong) return GongSound();
  if (name == game::clips::kHit) return Hit();
  if (name == game::clips::kJump) return Jump();
  if (name == game::clips::kSlide) return Slide();
  if (name == game::clips::kSaved) return Saved();
  if (name == game::clips::kClick) return Click();
  if (name == game::clips::kBossCry) return BossCry();
  if (name == game::clips::kLane) return Lane();
  if (name == game::clips::kLand) return Land();
  if (name == game::clips::kShield) return ShieldOn();
  if (name == game::clips::kBossHit) return BossHit();
  if (name == game::clips::kBossEnter) return BossEnter();
  if (name == game::clips::kWin) return Win();
  if (name == game::clips::kLose) return Lose();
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
  if (const Style* st = FindStyle(name))
    return Piece(*st, [st](int i) {
      return eng::synth::MakeClip(st->name + ("/" + std::to_string(i)), Phrase(*st, i), kMusicRate);
    });
  return eng::synth::MakeClip(name, Make(Find(name)));
}

eng::ClipRef GetClip(const std::string& name) {
  // Never torn down: the background may still be making a clip as the program ends.
  static auto* mu = new std::mutex;
  static auto* cache = new std::map<std::string, eng::ClipRef>;
  std::lock_guard lock(*mu);
  auto& slot = (*cache)[name];
  if (!slot && FindStyle(name)) {
    const Style* st = FindStyle(name);
    // Far too long to make when first played: each phrase keeps time in silence until
    // it is made, the first one first.
    slot = Piece(*st, [st](int i) {
      return eng::synth::MakeLater(
          st->name + ("/" + std::to_string(i)), kCycle * st->beat,
          // Its own copy of the style: the static one goes at exit, perhaps while the
          // background is still making this phrase.
          [style = *st, i] { return Phrase(style, i); }, eng::UntilMade::PlaySilence, kMusicRate);
    });
  }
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
