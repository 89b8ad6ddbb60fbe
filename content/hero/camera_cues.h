#pragma once
// Scene bindings on the gameplay camera: start at the resting place, shake on a hit.
#include "engine/core/engine.h"
#include "game/core/game_state.h"

namespace content {

class CameraCues : public eng::Component {
  ENG_COMPONENT(CameraCues)
 public:
  void Start() override;
  void Update() override;

 private:
  game::GameState last_ = game::GameState::Start;
};

}  // namespace content
