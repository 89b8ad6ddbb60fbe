#pragma once
// The character carousel: one figure of each character in a row, slid towards the
// chosen one. It opens on the saved choice; "Pilih" (Choose) saves the one shown, which
// the story and the run then use.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace game {

class SelectCharacters : public eng::Component {
  ENG_COMPONENT(SelectCharacters)
 public:
  struct CharacterData {
    std::string name;
    eng::ObjectRef characters;  // the figure's template
  };

  int32_t indexCharacter = 1;
  eng::Ref<eng::Button> btnLeftArrow;
  eng::Ref<eng::Button> btnRightArrow;
  eng::Ref<eng::Text> CharacterName;
  int32_t pos = 0;
  std::vector<CharacterData> characters;

  void Start() override;
  void Update() override;

  void ButtonLeftArrow();
  void ButtonRightArrow();
  // Saves the figure shown as the player's Barong (one past the known two: nothing).
  void Choose();

 private:
  void SlideTowards(float x);
};

}  // namespace game
