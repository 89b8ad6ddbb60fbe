#pragma once
#include "engine/core/engine.h"

namespace game {

// Sets the ad network's request configuration once its scene starts: every later
// request carries the same-app-key option.
class AdsStartup : public eng::Component {
  ENG_COMPONENT(AdsStartup)
 public:
  void Start() override;
};

}  // namespace game
