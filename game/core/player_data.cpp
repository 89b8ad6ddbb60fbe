/*
 * Ties the save keys to their stored names and passes single floats to and from the engine's
 * store. Renaming a key's text leaves values saved under the old text unread.
 */
#include "game/core/player_data.h"

#include "engine/core/engine.h"

namespace game {

const std::string PlayerData::key_Tutorial = "tutorial";
const std::string PlayerData::key_masterVolume = "masterVolume";
const std::string PlayerData::key_musicVolume = "musicVolume";
const std::string PlayerData::key_masterSFXVolume = "sfxVolume";
const std::string PlayerData::key_gong = "gong";
const std::string PlayerData::key_story = "story";

float PlayerData::Load(const std::string& key) { return eng::Store().GetFloat(key, 0.f); }

float PlayerData::Clamped(float v, float lo, float hi) {
  // With bounds 0 and 6, 9 gives 6 and -1 gives 0.
  return v >= lo ? (v <= hi ? v : hi) : lo;  // NaN fails the first test
}

void PlayerData::Save(const std::string& key, float value) {
  eng::Store().SetFloat(key, value);
  eng::Store().Flush();
}

}  // namespace game
