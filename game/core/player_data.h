#pragma once
// The keys under which progress and settings are saved.
#include <string>

namespace game {

struct PlayerData {
  static const std::string key_Tutorial;
  static const std::string key_masterVolume;
  static const std::string key_musicVolume;
  static const std::string key_masterSFXVolume;
  static const std::string key_gong;
  static const std::string key_story;

  // The float under key; 0 when missing.
  static float Load(const std::string& key);
  // Stores the float and flushes at once.
  static void Save(const std::string& key, float value);
};

}  // namespace game
