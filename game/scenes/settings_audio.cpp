/*
 * Keeps the mixer, the store and the sliders in step. OnEnable brings saved positions to the
 * sliders, and a slider change goes through Apply to the mixer in decibels and to the store as a
 * linear position. ResetMusic sets all three directly, without slider notifications.
 */
#include "game/scenes/settings_audio.h"

#include "engine/audio/audio.h"
#include "game/core/player_data.h"
#include "game/scenes/audio_levels.h"

namespace game {

namespace {

// Returns the decibel value for the caller's field, while the store gets the linear one: 0.8 sets
// the mixer to -10 dB and saves 0.8.
float Apply(const char* param, const std::string& key, float value) {
  const float db = AudioLevels::ToDecibels(value);
  eng::AudioMixer::Get().SetFloat(param, db);
  PlayerData::Save(key, value);
  return db;
}

}  // namespace

void SettingsAudio::OnEnable() {
  // With a key missing, the sliders and fields keep what they had.
  if (!AudioLevels::ReadSaved(m_MasterVolume, m_MusicVolume, m_MasterSFXVolume)) return;
  // Showing what is saved is no change: nothing is written back.
  masterSlider->SetValueWithoutNotify(m_MasterVolume);
  musicSlider->SetValueWithoutNotify(m_MusicVolume);
  masterSFXSlider->SetValueWithoutNotify(m_MasterSFXVolume);
}

void SettingsAudio::MasterVolumeChangeValue(float value) {
  m_MasterVolume = Apply(k_MasterVolumeFloatName, PlayerData::key_masterVolume, value);
}

void SettingsAudio::MusicVolumeChangeValue(float value) {
  m_MusicVolume = Apply(k_MusicVolumeFloatName, PlayerData::key_musicVolume, value);
}

void SettingsAudio::MasterSFXVolumeChangeValue(float value) {
  m_MasterSFXVolume = Apply(k_MasterSFXVolumeFloatName, PlayerData::key_masterSFXVolume, value);
}

void SettingsAudio::ResetMusic() {
  auto& mixer = eng::AudioMixer::Get();
  // 0 dB is what ToDecibels gives for position 1, the value shown and saved below.
  mixer.SetFloat(k_MasterVolumeFloatName, 0.f);
  mixer.SetFloat(k_MusicVolumeFloatName, 0.f);
  mixer.SetFloat(k_MasterSFXVolumeFloatName, 0.f);
  // The mixer and the store are set here already; the sliders only show it.
  masterSlider->SetValueWithoutNotify(1.f);
  musicSlider->SetValueWithoutNotify(1.f);
  masterSFXSlider->SetValueWithoutNotify(1.f);
  PlayerData::Save(PlayerData::key_masterVolume, 1.f);
  PlayerData::Save(PlayerData::key_musicVolume, 1.f);
  PlayerData::Save(PlayerData::key_masterSFXVolume, 1.f);
}

// Writes zeros instead of removing keys: a missing key would make WriteFirstRunDefaults reset the
// volumes as well.
void SettingsAudio::DeleteData() {
  PlayerData::Save(PlayerData::key_Tutorial, 0.f);
  PlayerData::Save(PlayerData::key_gong, 0.f);
  PlayerData::Save(PlayerData::key_story, 0.f);
}

void SettingsAudio::Close() { object().SetActive(false); }

}  // namespace game
