#pragma once
// The character carousel: one figure of each character in a row, slid towards the
// chosen one. The choice stays here; nothing saves or reads it.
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

 private:
  void SlideTowards(float x);
};

}  // namespace game
