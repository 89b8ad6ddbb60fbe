#pragma once
// A smoothed frame rate on a label.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace game {

class showFPS : public eng::Component {
  ENG_COMPONENT(showFPS)
 public:
  static constexpr int kMaxShown = 9999;  // what the label has room for
  eng::Ref<eng::Text> fpsText;
  float deltaTime = 0;  // smoothed frame time
  void Update() override;
};

}  // namespace game
