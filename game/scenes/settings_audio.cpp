/*
 * Connects three sliders to AudioSettings, which holds the volumes. Enabling the panel copies the
 * current positions onto the sliders, each change handler passes its new value to Set, and Commit
 * follows when a drag ends or the panel is disabled.
 */
#include "game/scenes/settings_audio.h"

#include "game/core/audio_settings.h"
#include "game/core/player_data.h"
#include "game/scenes/audio_levels.h"

namespace game {

using V = AudioSettings::Volume;

void SettingsAudio::OnEnable() {
  // Showing what is set is no change: nothing is written back.
  const AudioSettings& audio = AudioSettings::Get();
  m_MasterVolume = audio.volume(V::Master);
  m_MusicVolume = audio.volume(V::Music);
  m_MasterSFXVolume = audio.volume(V::Effects);
  masterSlider->SetValueWithoutNotify(m_MasterVolume);
  musicSlider->SetValueWithoutNotify(m_MusicVolume);
  masterSFXSlider->SetValueWithoutNotify(m_MasterSFXVolume);
}

void SettingsAudio::OnDisable() { AudioSettings::Get().Commit(); }

void SettingsAudio::MasterVolumeChangeValue(float value) {
  AudioSettings::Get().Set(V::Master, value);
  // The setting takes the slider position, this field the decibels: 0.8 gives (1 - 0.8) x -50 =
  // -10 dB.
  m_MasterVolume = AudioLevels::ToDecibels(value);
}

void SettingsAudio::MusicVolumeChangeValue(float value) {
  AudioSettings::Get().Set(V::Music, value);
  m_MusicVolume = AudioLevels::ToDecibels(value);
}

void SettingsAudio::MasterSFXVolumeChangeValue(float value) {
  AudioSettings::Get().Set(V::Effects, value);
  m_MasterSFXVolume = AudioLevels::ToDecibels(value);
}

void SettingsAudio::EndDrag() { AudioSettings::Get().Commit(); }

void SettingsAudio::ResetMusic() {
  AudioSettings::Get().ResetAll();
  // The mixer and the store are set already; the sliders only show it.
  masterSlider->SetValueWithoutNotify(1.f);
  musicSlider->SetValueWithoutNotify(1.f);
  masterSFXSlider->SetValueWithoutNotify(1.f);
}

// Writes zeros instead of removing the keys: a missing key would make
// MainMenuManager::WriteFirstRunDefaults start all six over, the volumes included.
void SettingsAudio::DeleteData() {
  PlayerData::Save(PlayerData::key_Tutorial, 0.f);
  PlayerData::Save(PlayerData::key_gong, 0.f);
  PlayerData::Save(PlayerData::key_story, 0.f);
}

// Deactivating the object brings on OnDisable, so closing also commits a change whose drag has not
// ended.
void SettingsAudio::Close() { object().SetActive(false); }

}  // namespace game
