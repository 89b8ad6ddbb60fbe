#include "game/scenes/music_player.h"

#include "game/core/audio_settings.h"
#include "game/scenes/audio_levels.h"

namespace game {

void MusicPlayer::Awake() { eng::Eng().DontDestroyOnLoad(gameObject()); }

void MusicPlayer::Start() {
  // The saved volumes reach the mixer as the settings service starts.
  const AudioSettings& audio = AudioSettings::Get();
  m_MasterVolume = audio.volume(AudioSettings::Volume::Master);
  m_MusicVolume = audio.volume(AudioSettings::Volume::Music);
  m_MasterSFXVolume = audio.volume(AudioSettings::Volume::Effects);
}

}  // namespace game
