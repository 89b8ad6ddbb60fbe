#pragma once
// The story before the first run: six lines, the camera through the village, the
// Celuluk's appearance and glide, the villagers' plea, and the way into the game.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace game {

class StoryManager : public eng::Component {
  ENG_COMPONENT(StoryManager)
 public:
  static const char* const kLines[6];
  // Line 4 when the player has chosen Barong Ket: the villagers call on him by name.
  static const char* const kLineKet;
  static constexpr float kPleaZ = 155;  // where the demon's glide ends and the plea comes

  eng::Ref<eng::Animator> cameraAnim;
  eng::Ref<eng::Animator> celulukAnimFirst;
  eng::ObjectRef celuluk;
  eng::ObjectRef cameraTransform;
  eng::ObjectRef storyPanel;
  eng::ObjectRef loadingGameplayPanel;
  eng::ObjectRef endStoryPanel;
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Text> progressValue;
  eng::ObjectRef pendudukImg;
  eng::Ref<eng::Text> storyText;
  // The chosen Barong's face, shown from the line that calls on him: his picture by the
  // saved choice (0 Bangkung, 1 Ket).
  eng::Ref<eng::Image> barongImg;
  eng::SpriteRef barongSprites[2];
  int32_t indexStory = 0;
  std::string storyTxt;
  float speedMove = 0;

  void Start() override;
  void Update() override;

  void TapToNext();
  void ToGamePlay();

 private:
  bool loading_ = false;
};

}  // namespace game
