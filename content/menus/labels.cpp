/*
 * Each update copies the chosen figure's name into the carousel's label, and shows the story's tap
 * hint while indexStory is below 3.
 */
#include "content/menus/labels.h"

namespace content {

void CharacterNameLabel::Update() {
  game::SelectCharacters& c = *carousel;
  // indexCharacter counts from 1, so 1 reads entry 0; an index outside the list leaves the old
  // text standing.
  const int i = c.indexCharacter - 1;
  if (i >= 0 && i < static_cast<int>(c.characters.size()))
    c.CharacterName->text = c.characters[static_cast<size_t>(i)].name;
}

void StoryTapHint::Update() { hint->SetActive(story->indexStory < 3); }

}  // namespace content
