#pragma once
// Small scene helpers of the menus: a camera that drifts slowly round a point, and the
// carousel's name label.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/scenes/select_characters.h"

namespace content {

// Sways from side to side about `base`, always looking at `target`.
class CameraDrift : public eng::Component {
  ENG_COMPONENT(CameraDrift)
 public:
  eng::Vec3 base{}, target{};
  float sway = 0.6f;    // units to each side
  float period = 14.f;  // seconds for one sway there and back
  void Update() override;
};

// Shows the chosen figure's name; the carousel itself keeps to its row.
class CharacterNameLabel : public eng::Component {
  ENG_COMPONENT(CharacterNameLabel)
 public:
  eng::Ref<game::SelectCharacters> carousel;
  void Update() override;
};

}  // namespace content
