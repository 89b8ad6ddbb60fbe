/*
 * Reads and writes progress and settings through the engine's preference store, as floats by key
 * plus the chosen hero as an integer. Both save calls flush right after the write, and one table
 * of first-run values seeds the store.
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
const std::string PlayerData::key_character = "character";

const PlayerData::FirstRun& PlayerData::FirstRunValues() {
  // Holds the addresses of the key strings above, not copies, and is built on the first call.
  // GiveFirstRunValues dereferences them, so it must not run before those strings are constructed.
  static const FirstRun values{{{&key_gong, 0.f},
                                {&key_Tutorial, 0.f},
                                {&key_masterVolume, 1.f},
                                {&key_musicVolume, 1.f},
                                {&key_masterSFXVolume, 1.f},
                                {&key_story, 0.f}}};
  return values;
}

void PlayerData::GiveFirstRunValues(eng::Prefs& store) {
  for (const auto& [key, value] : FirstRunValues()) store.SetFirstRunValue(*key, value);
}

float PlayerData::Load(const std::string& key) { return eng::Store().GetFloat(key, 0.f); }

float PlayerData::Clamped(float v, float lo, float hi) {
  return v >= lo ? (v <= hi ? v : hi) : lo;  // NaN fails the first test
}

PlayerData::Hero PlayerData::Character() {
  // Compared with 1 rather than cast, so a stored 7 gives Bangkung and not an enum value without a
  // name.
  return eng::Store().GetInt(key_character, 0) == 1 ? Hero::Ket : Hero::Bangkung;
}

void PlayerData::SaveCharacter(Hero h) {
  eng::Store().SetInt(key_character, static_cast<int>(h));
  eng::Store().Flush();
}

void PlayerData::Save(const std::string& key, float value) {
  eng::Store().SetFloat(key, value);
  eng::Store().Flush();
}

}  // namespace game
