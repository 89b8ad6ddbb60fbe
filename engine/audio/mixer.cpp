// The mixer: groups with decibel parameters, the voices that play clips through them,
// and the buffer the audio device pulls.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace eng {

// Plays clips through a tree of groups and fills the buffer an audio device pulls. Start claims
// one of a fixed set of voices, Mix adds each live voice at its volume times its group's cached
// gain, and the master stage then trims and limits the sum. The clock, whether Mix, Advance or
// EndFrame, only marks a voice finished; SweepLocked, run by Start, Advance and EndFrame, later
// frees its slot and clip. Methods ending in Locked expect mu_ to be held, and as it is not
// recursive they must not call the public ones that take it.
AudioMixer& AudioMixer::Get() {
  Engine& e = Engine::Current();
  if (auto* m = e.GetService<AudioMixer>()) return *m;
  return e.AddService<AudioMixer>();
}

AudioMixer::AudioMixer() { groups_.push_back({"Master", -1, 0.f, 1.f}); }

void AudioMixer::SetDefaultGroup(const std::string& group) {
  std::lock_guard lock(mu_);
  if (FindGroupLocked(group) < 0) {
    LOG_WARN("audio mixer: default group '", group, "' does not exist (add it first)");
    return;
  }
  defaultGroup_ = group;
}

std::string AudioMixer::defaultGroup() const {
  std::lock_guard lock(mu_);
  return defaultGroup_;
}

// 0 dB gives 1, 6 gives about 2, 20 gives 10, and 30 is capped to the same 10. At -80 or below the
// result is exactly 0 rather than 0.0001, which lets MixLocked skip the samples of a muted group.
float AudioMixer::DbToGain(float decibels) {
  if (!(decibels > kSilenceDb)) return 0.f;  // NaN lands here too
  return std::pow(10.f, std::min(decibels, kMaxDb) / 20.f);
}

int AudioMixer::FindGroupLocked(const std::string& name) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

void AudioMixer::RecomputeGainsLocked() {
  // Parents always come before their children, so one pass down the list is enough.
  for (auto& g : groups_) {
    g.gain = DbToGain(g.db);
    if (g.parent >= 0) g.gain *= groups_[g.parent].gain;
  }
}

void AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
  std::lock_guard lock(mu_);
  if (FindGroupLocked(name) >= 0) {
    LOG_WARN("audio mixer: group '", name, "' exists already; give the new group another name");
    return;
  }
  int p = FindGroupLocked(parent);
  if (p < 0) {
    LOG_WARN("audio mixer: parent group '", parent, "' of '", name,
             "' does not exist; it goes under Master (add the parent first)");
    p = 0;
  }
  // Appending keeps a parent's index below its child's, which RecomputeGainsLocked relies on.
  // Groups are not removed or reordered, so the indices held by voices and params_ stay valid.
  groups_.push_back({name, p, 0.f, 1.f});
  RecomputeGainsLocked();
}

void AudioMixer::ExposeParameter(const std::string& param, const std::string& group) {
  std::lock_guard lock(mu_);
  int g = FindGroupLocked(group);
  if (g < 0) {
    LOG_WARN("audio mixer: cannot expose '", param, "' on unknown group '", group,
             "'; add the group first");
    return;
  }
  for (auto& [name, idx] : params_)
    if (name == param) {
      idx = g;
      return;
    }
  params_.emplace_back(param, g);
}

bool AudioMixer::SetFloat(const std::string& param, float decibels) {
  std::lock_guard lock(mu_);
  if (!std::isfinite(decibels)) {
    LOG_WARN("audio mixer: '", param, "' refused a value that is not a number of decibels");
    return false;
  }
  for (auto& [name, idx] : params_)
    if (name == param) {
      // Stored as given; the cap applies only to the gain. After setting 30, GetFloat returns 30
      // while the group plays at the gain for 20.
      groups_[idx].db = decibels;
      RecomputeGainsLocked();
      return true;
    }
  LOG_WARN("audio mixer: no exposed parameter '", param, "'; expose it with ExposeParameter");
  return false;
}

bool AudioMixer::GetFloat(const std::string& param, float& decibels) const {
  std::lock_guard lock(mu_);
  for (auto& [name, idx] : params_)
    if (name == param) {
      decibels = groups_[idx].db;
      return true;
    }
  return false;
}

float AudioMixer::GroupGain(const std::string& group) const {
  std::lock_guard lock(mu_);
  int g = FindGroupLocked(group);
  return g < 0 ? 0.f : groups_[g].gain;
}

bool AudioMixer::HasGroup(const std::string& group) const {
  std::lock_guard lock(mu_);
  return FindGroupLocked(group) >= 0;
}

bool AudioMixer::Start(Id source, ClipRef clip, float volume, const std::string& group, bool loop,
                       bool oneShot) {
  if (!clip) return false;
  // Outside the lock: the device's thread keeps mixing while an effect is made.
  if (clip->untilMade == UntilMade::MakeOnPlay) clip->Wait();
  std::unique_lock lock(mu_);
  SweepLocked();
  int g = FindGroupLocked(group.empty() ? defaultGroup_ : group);
  if (g < 0) {
    LOG_WARN("audio: output group '", group, "' does not exist; '", clip->name,
             "' plays through Master (add the group to the mixer)");
    g = 0;
  }
  Voice* slot = nullptr;
  for (auto& v : voices_)
    if (!v.active) {
      slot = &v;
      break;
    }
  if (!slot) {
    // Full: the oldest one-shot gives way, then the oldest non-looping voice.
    for (int pass = 0; pass < 2 && !slot; ++pass)
      for (auto& v : voices_) {
        bool candidate = pass == 0 ? v.oneShot : !v.loop;
        if (candidate && (!slot || v.serial < slot->serial)) slot = &v;
      }
    if (!slot) {
      LOG_WARN("audio: all ", kMaxVoices, " voices loop; '", clip->name, "' is not played");
      return false;
    }
    LOG_DEBUG("audio: voice table full, '", slot->clip ? slot->clip->name : "", "' cut for '",
              clip->name, "'");
  }
  float vol = std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f);
  *slot = Voice{};
  slot->active = true;
  slot->oneShot = oneShot;
  slot->loop = loop && !oneShot;
  slot->source = source;
  slot->clip = std::move(clip);
  slot->volume = vol;
  slot->group = g;
  slot->serial = ++serial_;
  // Where the voice begins in what the device was sent: a recording of the output can be
  // matched against the clips it holds.
  const uint64_t at = mixedFrames_;
  const ClipRef started = slot->clip;
  const std::string& groupName = groups_[g].name;  // groups are only added, on this thread
  lock.unlock();  // the device's thread mixes on while the line is written
  LOG_DEBUG("audio: '", started->name, "' starts at frame ", at, " in ", groupName, " at ", vol);
  return true;
}

bool AudioMixer::PlayEffect(ClipRef clip, float volume, const std::string& group) {
  return Start(Id{}, std::move(clip), volume, group, false, true);
}

void AudioMixer::StopSource(Id source) {
  std::lock_guard lock(mu_);
  for (auto& v : voices_)
    if (v.active && v.source == source) v = Voice{};
}

void AudioMixer::StopMainVoice(Id source) {
  std::lock_guard lock(mu_);
  for (auto& v : voices_)
    if (v.active && !v.oneShot && v.source == source) v = Voice{};
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mu_);
  for (auto& v : voices_) v = Voice{};
}

bool AudioMixer::IsPlaying(Id source) const {
  std::lock_guard lock(mu_);
  for (auto& v : voices_)
    if (v.active && !v.finished && v.source == source) return true;
  return false;
}

double AudioMixer::MainPosition(Id source) const {
  std::lock_guard lock(mu_);
  for (auto& v : voices_)
    if (v.active && !v.finished && !v.oneShot && v.source == source)
      return v.clip->sampleRate > 0 ? v.pos / v.clip->sampleRate : 0.0;
  return -1.0;
}

std::vector<AudioMixer::VoiceInfo> AudioMixer::Voices() const {
  std::lock_guard lock(mu_);
  std::vector<const Voice*> live;
  for (auto& v : voices_)
    if (v.active && !v.finished) live.push_back(&v);
  // Slots are reused, so table order says nothing about age; sorting by serial lists the voices in
  // the order they started.
  std::sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  std::vector<VoiceInfo> out;
  for (const Voice* v : live) {
    VoiceInfo i;
    i.source = v->source;
    i.clip = v->clip->name;
    i.group = groups_[v->group].name;
    i.position = v->clip->sampleRate > 0 ? v->pos / v->clip->sampleRate : 0.0;
    i.volume = v->volume;
    i.gain = v->volume * groups_[v->group].gain;
    i.loop = v->loop;
    i.oneShot = v->oneShot;
    out.push_back(std::move(i));
  }
  return out;
}

int AudioMixer::playingCount() const {
  std::lock_guard lock(mu_);
  int n = 0;
  for (auto& v : voices_) n += v.active && !v.finished;
  return n;
}

void AudioMixer::SweepLocked() {
  for (auto& v : voices_)
    if (v.active && v.finished) v = Voice{};
}

namespace {

// A clip's samples by index; a joined clip's parts are walked forwards from where the
// voice last was, so a mix pays for a part change once, not per sample.
struct ClipReader {
  const AudioClip& clip;
  size_t& part;
  size_t& start;
  const AudioClip* cur = nullptr;  // the part at `part` when it is made, else null
  size_t curFrames = 0;

  void Enter() {
    cur = nullptr;
    curFrames = 0;
    if (part < clip.parts.size()) {
      const AudioClip& p = *clip.parts[part];
      curFrames = p.frames;
      if (p.ready()) cur = &p;
    }
  }
  ClipReader(const AudioClip& c, size_t& p, size_t& s) : clip(c), part(p), start(s) {
    if (!clip.parts.empty()) Enter();
  }
  float At(size_t i) {
    if (clip.parts.empty()) return i < clip.samples.size() ? clip.samples[i] : 0.f;
    if (i < start) {  // round the loop
      part = 0;
      start = 0;
      Enter();
    }
    while (part < clip.parts.size() && i >= start + curFrames) {
      start += curFrames;
      ++part;
      Enter();
    }
    if (!cur) return 0.f;
    const size_t k = i - start;
    return k < cur->samples.size() ? cur->samples[k] : 0.f;
  }
};

}  // namespace

ClipRef JoinClips(std::string name, std::vector<ClipRef> parts) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  std::erase(parts, nullptr);
  if (!parts.empty()) c->sampleRate = parts.front()->sampleRate;
  for (const auto& p : parts) c->frames += p->frames;
  c->parts = std::move(parts);
  return c;
}

void AudioMixer::MixLocked(float* out, int frames, int sampleRate, int channels, bool advance) {
  for (auto& v : voices_) {
    if (!v.active || v.finished) continue;
    const double n = static_cast<double>(v.clip->frames);
    if (v.clip->frames == 0 || v.clip->sampleRate <= 0) {
      if (advance) v.finished = true;
      continue;
    }
    const double step = static_cast<double>(v.clip->sampleRate) / sampleRate;
    const float gain = v.volume * groups_[v.group].gain;
    double pos = v.pos;
    size_t part = v.part, partStart = v.partStart;
    bool done = false;
    // A joined clip is never waited for as a whole: its parts that are made sound.
    const bool silent = v.clip->parts.empty() ? !v.clip->ready() : false;
    if (gain <= 0.f || silent) {
      // Silent, or not made yet: keep time without touching the samples.
      pos += step * frames;
      if (pos >= n) {
        if (v.loop)
          pos = std::fmod(pos, n);
        else
          done = true;
      }
    } else {
      const size_t last = v.clip->frames - 1;
      // One loop, compiled twice: a plain clip indexes its samples directly (most voices,
      // every effect), a joined one walks its parts.
      auto run = [&](auto&& at) {
        for (int i = 0; i < frames; ++i) {
          if (pos >= n) {
            if (!v.loop) {
              done = true;
              break;
            }
            pos = std::fmod(pos, n);
          }
          size_t i0 = static_cast<size_t>(pos);
          float frac = static_cast<float>(pos - static_cast<double>(i0));
          float a = at(i0);
          float b = i0 < last ? at(i0 + 1) : (v.loop ? at(0) : 0.f);
          float x = gain * (a + (b - a) * frac);
          float* o = out + static_cast<size_t>(i) * channels;
          for (int c = 0; c < channels; ++c) o[c] += x;
          pos += step;
        }
      };
      if (v.clip->parts.empty()) {
        const float* s = v.clip->samples.data();  // ready: `frames` of them
        run([s](size_t i) { return s[i]; });
      } else {
        ClipReader read(*v.clip, part, partStart);
        run([&read](size_t i) { return read.At(i); });
      }
      if (!done && !v.loop && pos >= n) done = true;
    }
    if (advance) {
      v.pos = pos;
      v.part = part;
      v.partStart = partStart;
      v.finished = done;
    }
  }
}

void AudioMixer::Mix(float* out, int frames, int sampleRate) { Mix(out, frames, sampleRate, 1); }

void AudioMixer::Mix(float* out, int frames, int sampleRate, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.f);
  if (sampleRate <= 0) return;
  std::lock_guard lock(mu_);
  deviceClock_ = true;
  MixLocked(out, frames, sampleRate, channels, true);
  MasterLocked(out, frames, sampleRate, channels, limiterGain_, &counts_);
  mixedFrames_ += static_cast<uint64_t>(frames);
}

void AudioMixer::Peek(float* out, int frames, int sampleRate, int channels) const {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.f);
  if (sampleRate <= 0) return;
  std::lock_guard lock(mu_);
  const_cast<AudioMixer*>(this)->MixLocked(out, frames, sampleRate, channels, false);
  float gain = limiterGain_;  // a meter does not move the limiter
  MasterLocked(out, frames, sampleRate, channels, gain, nullptr);
}

void AudioMixer::MasterLocked(float* out, int frames, int sampleRate, int channels, float& gain,
                              OutputCounts* counts) const {
  const float trim = DbToGain(headroomDb_);
  // The gain drops at once to what keeps a peak under the ceiling and climbs back over
  // the release time: a burst of coins over the music ducks it for a moment rather than
  // clipping. Every channel carries the same signal, so one gain serves the frame.
  const float recover = 1.f - std::exp(-1.f / (kLimiterRelease * static_cast<float>(sampleRate)));
  for (int f = 0; f < frames; ++f) {
    float* o = out + static_cast<size_t>(f) * channels;
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(o[c] * trim));
    if (!std::isfinite(peak)) {
      std::fill(o, o + channels, 0.f);
      continue;
    }
    const float needed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.f;
    gain = needed < gain ? needed : gain + (needed - gain) * recover;
    for (int c = 0; c < channels; ++c) o[c] = std::clamp(o[c] * trim * gain, -1.f, 1.f);
    if (counts) {
      const uint64_t ch = static_cast<uint64_t>(channels);
      counts->samples += ch;
      if (gain < 0.999f) counts->limited += ch;
      if (peak >= 1.f) counts->clipped += ch;
    }
  }
}

AudioMixer::OutputCounts AudioMixer::outputCounts() const {
  std::lock_guard lock(mu_);
  return counts_;
}

void AudioMixer::SetHeadroom(float decibels) {
  if (!std::isfinite(decibels)) return;
  std::lock_guard lock(mu_);
  headroomDb_ = std::min(decibels, 0.f);
}

float AudioMixer::headroom() const {
  std::lock_guard lock(mu_);
  return headroomDb_;
}

void AudioMixer::AdvanceLocked(double seconds) {
  if (!(seconds > 0)) return;
  for (auto& v : voices_) {
    if (!v.active || v.finished) continue;
    const double n = static_cast<double>(v.clip->frames);
    v.pos += seconds * v.clip->sampleRate;
    if (v.pos >= n) {
      // fmod by a zero length would give NaN, so an empty clip finishes even when it loops.
      if (v.loop && n > 0)
        v.pos = std::fmod(v.pos, n);
      else
        v.finished = true;
    }
  }
}

// Moves the voices whoever owns the clock, then releases the finished ones, so it belongs on the
// main thread.
void AudioMixer::Advance(double seconds) {
  std::lock_guard lock(mu_);
  AdvanceLocked(seconds);
  SweepLocked();
}

// Setting false lasts only until the next Mix, which claims the clock again.
void AudioMixer::SetDeviceClock(bool device) {
  std::lock_guard lock(mu_);
  deviceClock_ = device;
}

bool AudioMixer::deviceClock() const {
  std::lock_guard lock(mu_);
  return deviceClock_;
}

void AudioMixer::EndFrame() {
  Engine* e = Engine::CurrentOrNull();
  std::lock_guard lock(mu_);
  // Follow the sources' settings; a voice whose source is gone stops (the source's own
  // disable hook normally got there first).
  for (auto& v : voices_) {
    if (!v.active || v.finished || v.source.IsNull() || !e) continue;
    auto* src = dynamic_cast<AudioSource*>(e->LookupComponent(v.source));
    if (!src) {
      v = Voice{};
      continue;
    }
    // One-shots keep the level they were fired at.
    if (v.oneShot) continue;
    // Volume and loop changed on the component reach a playing voice here, once per frame; a new
    // clip or outputGroup takes effect only when another voice starts.
    v.volume = std::isfinite(src->volume) ? std::clamp(src->volume, 0.f, 1.f) : 0.f;
    v.loop = src->loop;
  }
  if (!deviceClock_ && e) AdvanceLocked(e->time.unscaledDeltaTime);
  // Last, so voices finished above, or by the device since the previous frame, give up their clips
  // here on the main thread.
  SweepLocked();
}

}  // namespace eng
