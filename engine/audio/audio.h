#pragma once
// Audio: clips as PCM buffers, a mixer of groups with exposed decibel parameters,
// sources, and a small synthesiser for clips made in code (engine/audio/synth.h).
//
// Threads: every AudioMixer call takes one mutex, so the device's audio thread may call
// Mix while the main thread plays and stops sources. Mix never allocates and never
// frees a clip: finished voices are swept on the main thread at the end of the frame.
//
// Clock: positions advance with real (unscaled) time, so sounds and music keep going
// while the game is paused at time scale 0. Until a device calls Mix, the mixer's own
// end-of-frame hook advances every voice by the frame's unscaled delta (the headless
// runs); the first Mix call hands the clock to the device, which then advances voices
// by the samples it pulls.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/jobs.h"

namespace eng {

// What a voice started before its clip is made hears. Long music keeps time in silence
// until the samples arrive; a short effect is cheap enough to be made there and then,
// so it is never heard cut.
enum class UntilMade { PlaySilence, MakeOnPlay };

// A clip may be handed out before its samples are made (`making`, in the background):
// until ready() it plays as silence of its full length, so nothing that keeps time
// notices.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  size_t frames = 0;           // length in samples, known before the samples are
  std::vector<float> samples;  // mono, -1..1, `frames` of them; read only once ready()
  JobRef making;               // null: made from the start
  UntilMade untilMade = UntilMade::PlaySilence;
  // A long clip played from short ones back to back (music from its phrases, each made
  // in the background on its own): `frames` is their sum, `samples` stays empty, and a
  // part not made yet plays as silence while the rest sounds. Parts share the rate.
  std::vector<std::shared_ptr<const AudioClip>> parts;
  float length() const { return sampleRate ? static_cast<float>(frames) / sampleRate : 0.f; }

  bool ready() const {
    for (const auto& p : parts)
      if (!p->ready()) return false;
    return !making || making->done();
  }
  // Ready on return: made here if the background has not begun it.
  void Wait() const {
    for (const auto& p : parts) p->Wait();
    if (making) making->Finish();
  }
};
using ClipRef = std::shared_ptr<const AudioClip>;
// A clip of `parts` played back to back (all at the first part's rate).
ClipRef JoinClips(std::string name, std::vector<ClipRef> parts);

// Groups form a tree under "Master"; a group's gain is the product down its chain.
class AudioMixer : public Service {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr float kSilenceDb = -80.f;  // at or below: gain 0
  static constexpr float kMaxDb = 20.f;       // louder settings are capped here

  static AudioMixer& Get();  // the service of the current engine (added on first use)
  AudioMixer();  // the master bus alone, at 0 dB: the game adds its groups and parameters
  // A parent that does not exist puts the group under "Master"; a second group of the
  // same name is ignored. Both are logged as warnings.
  void AddGroup(const std::string& name, const std::string& parent);
  // Exposing a name again moves it to the new group.
  void ExposeParameter(const std::string& param, const std::string& group);  // volume in dB
  bool SetFloat(const std::string& param, float decibels);  // false: unknown or not finite
  bool GetFloat(const std::string& param, float& decibels) const;
  float GroupGain(const std::string& group) const;  // linear; 0 for an unknown group
  bool HasGroup(const std::string& group) const;
  static float DbToGain(float decibels);

  // Voices, keyed by the id of the source that started them.
  struct VoiceInfo {
    Id source{};
    std::string clip;
    std::string group;
    double position = 0;  // seconds into the clip
    float volume = 0;     // the voice's own volume, 0..1 (source volume x one-shot scale)
    float gain = 0;       // volume x the group chain's gain: the level it is heard at
    bool loop = false;
    bool oneShot = false;
  };
  // Starts a voice; false when the clip is empty-handed or no voice could be had (a full
  // table steals the oldest one-shot first, then the oldest non-looping voice).
  bool Start(Id source, ClipRef clip, float volume, const std::string& group, bool loop,
             bool oneShot);
  // A one-shot no source owns: it outlives whatever started it (a button's click as its
  // panel closes or its scene unloads). Through the default group unless told otherwise.
  bool PlayEffect(ClipRef clip, float volume = 1.f, const std::string& group = {});
  // Where a voice goes that names no group (a source's or an effect's): "Master" until the
  // game says otherwise.
  void SetDefaultGroup(const std::string& group);
  std::string defaultGroup() const;
  void StopSource(Id source);     // every voice of the source
  void StopMainVoice(Id source);  // the clip voice (Play), one-shots keep going
  bool IsPlaying(Id source) const;
  double MainPosition(Id source) const;  // seconds, -1 when the clip voice is not playing
  std::vector<VoiceInfo> Voices() const;
  int playingCount() const;
  void StopAll();

  // Mixes every playing voice through its group's gain and advances the positions.
  // Mono: out holds `frames` floats. Clips are resampled to sampleRate (linear).
  void Mix(float* out, int frames, int sampleRate);
  // Interleaved: out holds frames x channels floats, the same signal on each channel.
  void Mix(float* out, int frames, int sampleRate, int channels);
  // As Mix, without advancing (a level meter).
  void Peek(float* out, int frames, int sampleRate, int channels = 1) const;
  void Advance(double seconds);  // the frame clock: finishes non-looping voices
  // Who advances positions: false = the end-of-frame hook, true = the device's Mix.
  void SetDeviceClock(bool device);
  bool deviceClock() const;

  // The master bus: a fixed trim before the limiter (headroom for many voices at once)
  // and a limiter that holds peaks under its ceiling instead of clipping them.
  void SetHeadroom(float decibels);
  float headroom() const;                          // dB
  static constexpr float kLimiterCeiling = 0.89f;  // about -1 dBFS
  static constexpr float kLimiterRelease = 0.08f;  // seconds to recover most of the gain
  // What the device was sent since the mixer began: samples (every channel counted),
  // those the limiter had to turn down, and those that reached full scale before it, so
  // would have clipped without it. A well-balanced mix keeps the last at 0.
  struct OutputCounts {
    uint64_t samples = 0, limited = 0, clipped = 0;
  };
  OutputCounts outputCounts() const;

  void EndFrame() override;

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float db = 0;
    float gain = 1;  // cached product down the chain
  };
  struct Voice {
    bool active = false;
    bool finished = false;  // set by the clock; swept (clip released) on the main thread
    bool oneShot = false;
    bool loop = false;
    Id source{};
    ClipRef clip;
    double pos = 0;                  // in clip samples
    size_t part = 0, partStart = 0;  // a joined clip: the part at pos, and where it starts
    float volume = 1;
    int group = 0;
    uint64_t serial = 0;
  };
  int FindGroupLocked(const std::string& name) const;
  void RecomputeGainsLocked();
  void SweepLocked();
  void MixLocked(float* out, int frames, int sampleRate, int channels, bool advance);
  // Trim and limiter over a mixed buffer; `gain` is the limiter's running gain.
  void MasterLocked(float* out, int frames, int sampleRate, int channels, float& gain,
                    OutputCounts* counts) const;
  void AdvanceLocked(double seconds);

  mutable std::mutex mu_;
  std::vector<Group> groups_;
  std::string defaultGroup_ = "Master";
  std::vector<std::pair<std::string, int>> params_;
  std::array<Voice, kMaxVoices> voices_{};
  uint64_t serial_ = 0;
  bool deviceClock_ = false;
  float headroomDb_ = 0;
  float limiterGain_ = 1;
  OutputCounts counts_;
  uint64_t mixedFrames_ = 0;  // frames the device has pulled
};

class AudioSource : public Component {
  ENG_COMPONENT(AudioSource)
 public:
  ClipRef clip;
  bool loop = false;
  bool playOnAwake = false;  // plays `clip` whenever the source becomes enabled
  float volume = 1.f;        // 0..1
  std::string outputGroup;   // empty: the mixer's default group
  // Restarts the clip from the start; one-shots of this source keep going.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Overlaps with the clip and with earlier one-shots; never loops.
  void PlayOneShot(ClipRef c, float volumeScale = 1.f);
  bool isPlaying() const;  // the clip or any one-shot is sounding
  float time() const;      // seconds into the clip; 0 when it is not playing

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
