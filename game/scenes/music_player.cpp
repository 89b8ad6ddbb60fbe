#include "game/scenes/music_player.h"

#include "engine/audio/audio.h"
#include "game/scenes/audio_levels.h"

namespace game {

void MusicPlayer::Awake() { eng::Eng().DontDestroyOnLoad(gameObject()); }

void MusicPlayer::Start() {
  if (!AudioLevels::ReadSaved(m_MasterVolume, m_MusicVolume, m_MasterSFXVolume)) return;
  // The engine's one mixer: a service that outlives every scene, so no handle to keep.
  auto& mixer = eng::AudioMixer::Get();
  mixer.SetFloat(k_MasterVolumeFloatName, AudioLevels::ToDecibels(m_MasterVolume));
  mixer.SetFloat(k_MusicVolumeFloatName, AudioLevels::ToDecibels(m_MusicVolume));
  mixer.SetFloat(k_MasterSFXVolumeFloatName, AudioLevels::ToDecibels(m_MasterSFXVolume));
}

}  // namespace game
