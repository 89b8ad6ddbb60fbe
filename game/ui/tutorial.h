#pragma once
// Makes sure the saved "tutorial" step exists before the streamer reads it, so a fresh
// profile is laid the tutorial arena; and says whether the gestures are still to learn.
#include "engine/core/engine.h"

namespace game {

class Tutorial : public eng::Component {
  ENG_COMPONENT(Tutorial)
 public:
  static eng::Ref<Tutorial> instance;
  bool isTutorial = false;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
