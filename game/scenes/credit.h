#pragma once
// The credits scene: the roll, then the way home.
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace game {

class Credit : public eng::Component {
  ENG_COMPONENT(Credit)
 public:
  eng::Ref<eng::Animator> creditAnim;
  eng::Ref<eng::Button> btnHome;
  eng::ObjectRef LoadingPanel;
  eng::ObjectRef creditPanel;
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Text> progressValue;

  void Start() override;
  void Update() override;
  void Home();

 private:
  bool loading_ = false;
};

}  // namespace game
