#pragma once
// The audio settings panel: three sliders, full volume again, the progress reset, close.
// The main menu's panel and the in-game one carry the same component.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/scenes/audio_levels.h"

namespace game {

class SettingsAudio : public eng::Component {
  ENG_COMPONENT(SettingsAudio)
 public:
  eng::Ref<eng::Slider> masterSlider;
  eng::Ref<eng::Slider> musicSlider;
  eng::Ref<eng::Slider> masterSFXSlider;
  float m_MasterVolume = 0;
  float m_MusicVolume = 0;
  float m_MasterSFXVolume = 0;

  void OnEnable() override;
  void OnDisable() override;

  void MasterVolumeChangeValue(float value);
  void MusicVolumeChangeValue(float value);
  void MasterSFXVolumeChangeValue(float value);
  void EndDrag();  // a slider let go: what it set is saved
  void ResetMusic();
  void DeleteData();
  void Close();
};

}  // namespace game
