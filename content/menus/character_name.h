#pragma once
// The carousel's name label.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/scenes/select_characters.h"

namespace content {

// Shows the chosen figure's name; the carousel itself keeps to its row.
class CharacterNameLabel : public eng::Component {
  ENG_COMPONENT(CharacterNameLabel)
 public:
  eng::Ref<game::SelectCharacters> carousel;
  void Update() override;
};

}  // namespace content
