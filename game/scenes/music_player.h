#pragma once
// The audio applier: lives across every scene load and sets the saved volumes on the
// mixer once per run.
#include "engine/core/engine.h"
#include "game/core/mixer_names.h"
#include "game/scenes/audio_levels.h"

namespace game {

class MusicPlayer : public eng::Component {
  ENG_COMPONENT(MusicPlayer)
 public:
  static constexpr float k_MinVolume = AudioLevels::k_MinVolume;
  static constexpr const char* k_MasterVolumeFloatName = mixer::kMasterVolume;
  static constexpr const char* k_MusicVolumeFloatName = mixer::kMusicVolume;
  static constexpr const char* k_MasterSFXVolumeFloatName = mixer::kEffectsVolume;

  float m_MasterVolume = 0;
  float m_MusicVolume = 0;
  float m_MasterSFXVolume = 0;

  void Awake() override;
  void Start() override;
};

}  // namespace game
