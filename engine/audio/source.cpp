// The audio source component: plays its clip, or one-shots, through the mixer.
#include "engine/audio/audio.h"

namespace eng {

namespace {

// Stopping never creates the mixer: a source going away in an engine that never played
// a sound has nothing to stop.
AudioMixer* ExistingMixer() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetService<AudioMixer>() : nullptr;
}

std::string OwnerName(const Component& c) {
  ObjectRef o = c.gameObject();
  return o ? o->name : std::string("?");
}

}  // namespace

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    LOG_WARN("AudioSource on '", OwnerName(*this), "': cannot play '", clip->name,
             "' while the source is disabled or its object inactive; enable it first");
    return;
  }
  AudioMixer& m = AudioMixer::Get();
  m.StopMainVoice(id());
  m.Start(id(), clip, volume, outputGroup, loop, false);
}

void AudioSource::Stop() {
  if (AudioMixer* m = ExistingMixer()) m->StopSource(id());
}

void AudioSource::PlayOneShot(ClipRef c, float volumeScale) {
  if (!c) {
    LOG_WARN("AudioSource on '", OwnerName(*this),
             "': PlayOneShot was given no clip; set the clip on the component");
    return;
  }
  if (!isActiveAndEnabled()) {
    LOG_WARN("AudioSource on '", OwnerName(*this), "': cannot play '", c->name,
             "' while the source is disabled or its object inactive; enable it first");
    return;
  }
  AudioMixer::Get().Start(id(), std::move(c), volume * volumeScale, outputGroup, false, true);
}

bool AudioSource::isPlaying() const {
  AudioMixer* m = ExistingMixer();
  return m && m->IsPlaying(id());
}

float AudioSource::time() const {
  AudioMixer* m = ExistingMixer();
  double t = m ? m->MainPosition(id()) : -1.0;
  return t < 0 ? 0.f : static_cast<float>(t);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
