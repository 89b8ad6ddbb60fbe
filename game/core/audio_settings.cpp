/*
 * Set stores a level and Apply sends it to the mixer in decibels, while the write to the store
 * waits for Commit. EndFrame, the scene and hide hooks and the destructor all lead to Commit,
 * which does nothing unless a change is pending. The Volume value indexes volume_, kParam and kKey
 * alike, so their orders must match.
 */
#include "game/core/audio_settings.h"

#include "engine/audio/audio.h"
#include "game/core/mixer_names.h"
#include "game/core/player_data.h"
#include "game/scenes/audio_levels.h"

namespace game {

namespace {

constexpr const char* kParam[3] = {mixer::kMasterVolume, mixer::kMusicVolume,
                                   mixer::kEffectsVolume};
const std::string* const kKey[3] = {&PlayerData::key_masterVolume, &PlayerData::key_musicVolume,
                                    &PlayerData::key_masterSFXVolume};

}  // namespace

AudioSettings& AudioSettings::Get() {
  eng::Engine& e = eng::Engine::Current();
  if (auto* s = e.GetService<AudioSettings>()) return *s;
  return e.AddService<AudioSettings>(e);
}

AudioSettings::AudioSettings(eng::Engine& e) : engine_(e) {
  // Without all three saved, the mixer keeps its own levels, as a new player hears them.
  if (!AudioLevels::ReadSaved(volume_[0], volume_[1], volume_[2])) return;
  // Apply rather than Set, so levels just read are not marked pending and written back.
  for (Volume v : {Volume::Master, Volume::Music, Volume::Effects}) Apply(v);
}

AudioSettings::~AudioSettings() { Commit(); }

void AudioSettings::Apply(Volume v) {
  const size_t i = static_cast<size_t>(v);
  const bool silent = v == Volume::Master && ducked_;
  eng::AudioMixer::Get().SetFloat(
      kParam[i], silent ? eng::AudioMixer::kSilenceDb : AudioLevels::ToDecibels(volume_[i]));
}

void AudioSettings::Set(Volume v, float linear) {
  volume_[static_cast<size_t>(v)] = AudioLevels::Sane(linear);
  Apply(v);
  // Only the first unsaved change starts the clock: with changes at 0, 0.3 and 0.6 s, the first
  // frame to reach 0.5 s still saves.
  if (!pending_) pendingFor_ = 0;
  pending_ = true;
}

void AudioSettings::ResetAll() {
  for (Volume v : {Volume::Master, Volume::Music, Volume::Effects}) Set(v, 1.f);
  Commit();
}

void AudioSettings::Commit() {
  if (!pending_) return;
  pending_ = false;
  eng::Prefs& store = engine_.prefs;
  for (size_t i = 0; i < 3; ++i) store.SetFloat(*kKey[i], volume_[i]);
  store.Flush();
}

void AudioSettings::SetDucked(bool on) {
  // Ducks are not counted: one false ends any number of trues.
  if (ducked_ == on) return;
  ducked_ = on;
  Apply(Volume::Master);
}

void AudioSettings::EndFrame() {
  if (!pending_) return;
  pendingFor_ += engine_.time.unscaledDeltaTime;
  if (pendingFor_ >= kSaveAfterSeconds) Commit();
}

}  // namespace game
