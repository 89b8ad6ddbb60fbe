#pragma once
// The splash scene: the title and a bar while the main menu loads behind it.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/core/scene_index.h"

namespace game {

class SplashScreen : public eng::Component {
  ENG_COMPONENT(SplashScreen)
 public:
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Text> progressText;
  static constexpr int sceneIndex = scenes::kMainMenu;

  void Start() override;

 private:
  bool loading_ = false;
};

}  // namespace game
