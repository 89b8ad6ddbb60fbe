/*
 * Reads the three saved volumes as one set and cleans each, so ToDecibels turns them into -50..0
 * dB.
 */
#include "game/scenes/audio_levels.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/core/player_data.h"

namespace game {

float AudioLevels::Sane(float linear) {
  if (std::isnan(linear)) return 1.f;
  return eng::Clamp01(linear);
}

bool AudioLevels::ReadSaved(float& master, float& music, float& sfx) {
  auto& store = eng::Store();
  // All three keys are checked before anything is written, so on false the caller's values stay
  // untouched.
  if (!store.HasKey(PlayerData::key_masterVolume) || !store.HasKey(PlayerData::key_musicVolume) ||
      !store.HasKey(PlayerData::key_masterSFXVolume))
    return false;
  master = Sane(PlayerData::Load(PlayerData::key_masterVolume));
  music = Sane(PlayerData::Load(PlayerData::key_musicVolume));
  sfx = Sane(PlayerData::Load(PlayerData::key_masterSFXVolume));
  return true;
}

}  // namespace game
