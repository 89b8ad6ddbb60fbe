/*
 * Survives scene loads; its call to Get brings up the audio settings.
 */
#include "game/scenes/music_player.h"

#include "game/core/audio_settings.h"

namespace game {

void MusicPlayer::Awake() { eng::Eng().DontDestroyOnLoad(gameObject()); }

void MusicPlayer::Start() { AudioSettings::Get(); }

}  // namespace game
