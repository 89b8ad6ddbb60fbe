#pragma once
// The keys under which progress and settings are saved.
#include <array>
#include <string>
#include <utility>

namespace eng {
class Prefs;
}

namespace game {

struct PlayerData {
  static const std::string key_Tutorial;
  static const std::string key_masterVolume;
  static const std::string key_musicVolume;
  static const std::string key_masterSFXVolume;
  static const std::string key_gong;
  static const std::string key_story;
  // Not one of the six first-run keys: the menu's defaults and the data reset leave it.
  static const std::string key_character;

  // The float under key; 0 when missing.
  static float Load(const std::string& key);
  // A saved value made safe to index or convert with: within [lo, hi] (lo for NaN), so a
  // damaged or edited file can never reach an out-of-range conversion.
  static float Clamped(float v, float lo, float hi);
  static float LoadClamped(const std::string& key, float lo, float hi) {
    return Clamped(Load(key), lo, hi);
  }
  // Stores the float and flushes at once.
  static void Save(const std::string& key, float value);

  // The first-run values of the six keys, in the order the main menu writes them.
  using FirstRun = std::array<std::pair<const std::string*, float>, 6>;
  static const FirstRun& FirstRunValues();
  // A key the store has to set aside (its saved entry damaged) takes its own first-run
  // value at once, so the menu's first-run rule, which resets all six when one is
  // missing, finds nothing missing.
  static void GiveFirstRunValues(eng::Prefs& store);

  // The "tutorial" step the arena ends on.
  static constexpr float k_TutorialComplete = 6.f;
  static bool TutorialComplete(float step) { return step >= k_TutorialComplete; }
  static bool TutorialComplete() { return TutorialComplete(Load(key_Tutorial)); }

  // The chosen Barong, saved as an integer under "character".
  enum class Hero { Bangkung = 0, Ket = 1 };
  // A missing or damaged value (a float, an unknown number) is Barong Bangkung.
  static Hero Character();
  // Stores the choice and flushes at once.
  static void SaveCharacter(Hero h);
};

}  // namespace game
