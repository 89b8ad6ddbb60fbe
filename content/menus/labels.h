#pragma once
// Labels that follow what a scene's component does: the carousel's name, the story's
// tap hint.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/scenes/select_characters.h"
#include "game/scenes/story_manager.h"

namespace content {

// Shows the chosen figure's name; the carousel itself keeps to its row.
class CharacterNameLabel : public eng::Component {
  ENG_COMPONENT(CharacterNameLabel)
 public:
  eng::Ref<game::SelectCharacters> carousel;
  void Update() override;
};

// Shown while a tap still turns the page (up to the demon's line).
class StoryTapHint : public eng::Component {
  ENG_COMPONENT(StoryTapHint)
 public:
  eng::Ref<game::StoryManager> story;
  eng::ObjectRef hint;
  void Update() override;
};

}  // namespace content
