#pragma once
// Runs along its own forward direction during play.
#include "engine/core/engine.h"

namespace game {

class Dog : public eng::Component {
  ENG_COMPONENT(Dog)
 public:
  float speed = 0;  // units per second
  void FixedUpdate() override;
};

}  // namespace game
