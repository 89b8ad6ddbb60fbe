#pragma once
// A small synthesiser for clips made in code: tones built from partials under an
// attack/decay/sustain/release envelope, filtered noise bursts, pitch sweeps, and
// sequences of notes mixed into one clip. Everything is mono float at `rate`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace eng::synth {

constexpr int kRate = 44100;

// Linear segments: 0 -> 1 over attack, 1 -> sustain over decay, held at sustain until the
// note's hold time, then down to 0 over release (from wherever it was).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.f;
  float sustain = 1.f;
  float release = 0.05f;
};

struct Partial {
  float ratio = 1.f;  // of the tone's frequency
  float amp = 1.f;
  float decay = 0.f;     // extra exponential fall, per second (e^-decay*t): bells, bars
  float detuneHz = 0.f;  // added after the ratio: slow beating against a neighbour
};

// Each partial sounds with this waveform; saw, square and triangle are built from their
// harmonics up to the Nyquist frequency, so they do not alias.
enum class Wave { Sine, Saw, Square, Triangle };

struct Tone {
  float freq = 440.f;
  float endFreq = 0.f;  // > 0: glides exponentially to it over the whole note
  float hold = 0.2f;    // seconds before the release starts
  float amp = 1.f;
  float decay = 0.f;  // exponential fall shared by every partial, per second
  Envelope env;
  std::vector<Partial> partials{Partial{}};
  Wave wave = Wave::Sine;
  float vibratoHz = 0.f;
  float vibratoSemitones = 0.f;  // peak deviation
};

struct Noise {
  float hold = 0.1f;
  float amp = 1.f;
  Envelope env;
  float lowpassHz = 0.f;     // 0: open
  float lowpassEndHz = 0.f;  // > 0: the cutoff glides there over the burst (a whoosh)
  float highpassHz = 0.f;    // 0: none
  uint32_t seed = 1;         // the same seed gives the same burst
};

struct Note {
  float at = 0.f;  // seconds from the start of the sequence
  Tone tone;
  float gain = 1.f;
};

// Length: hold + release, known before anything is rendered.
float Seconds(const Tone& t);
float Seconds(const Noise& n);
std::vector<float> Render(const Tone& t, int rate = kRate);
std::vector<float> Render(const Noise& n, int rate = kRate);
// Adds src * gain into dst from atSeconds on; with wrap, what runs past the end goes
// on from the start (loops stay seamless), otherwise it is cut.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, float atSeconds,
             float gain = 1.f, bool wrap = false, int rate = kRate);
// A clip of exactly lengthSeconds holding every note; tails wrap round when loop is set.
std::vector<float> Sequence(const std::vector<Note>& notes, float lengthSeconds, bool loop,
                            int rate = kRate);
float Peak(const std::vector<float>& s);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalise(std::vector<float>& s, float peak = 0.9f);
ClipRef MakeClip(std::string name, std::vector<float> samples, int rate = kRate);
// A clip of `seconds` handed out at once while `make` runs in the background; what it
// makes is cut or padded to that length (a maker that throws leaves silence).
ClipRef MakeLater(std::string name, float seconds, std::function<std::vector<float>()> make,
                  UntilMade untilMade = UntilMade::PlaySilence, int rate = kRate);

}  // namespace eng::synth
