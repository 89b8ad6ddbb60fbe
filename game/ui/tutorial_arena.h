#pragma once
// The first run's street: it moves towards the hero by itself and teaches, step by
// step, left, right, jump, slide, saving a villager and taking a coin. A hit winds it
// back to the step's checkpoint instead of costing a life.
#include <optional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/core/player_data.h"

namespace game {

class TutorialArena : public eng::Component {
  ENG_COMPONENT(TutorialArena)
 public:
  static constexpr int kComplete = static_cast<int>(PlayerData::k_TutorialComplete);
  static constexpr float kRemoveBelowZ = -280;

  eng::ObjectRef swipeObj;                      // the hint template: image and clip player
  eng::SpriteRef swipeSprites;                  // the hint's picture
  std::vector<eng::AnimClipRef> swipeAnimClip;  // by step: left, right, up, down
  // Set by the hero's obstacle contacts while the tutorial runs: wind the arena back.
  static bool hitObstacle;
  eng::Ref<eng::Image> swipeImage;
  eng::Ref<eng::Animation> swipeAnimation;
  int tutorialIndex = 0;
  eng::ObjectRef newSwipeObj;

  // Where a hit during a step winds the arena back to; none from step 6 on.
  static std::optional<float> WindBackZ(int step);

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Ref<eng::Collider> other) override;
  void OnDestroy() override;

 private:
  void Proses();
  void HitObstacle();
};

}  // namespace game
