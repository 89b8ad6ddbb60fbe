/*
 * Builds a row of figures as children of this object and slides the whole row to change the one in
 * front. The arrows only change indexCharacter, which counts from 1; Update turns it into a target
 * position and arrow states, and Choose turns it into a saved hero.
 */
#include "game/scenes/select_characters.h"

#include <algorithm>

#include "game/core/player_data.h"

namespace game {

void SelectCharacters::Start() {
  auto& e = eng::Eng();
  for (const CharacterData& c : characters) {
    // With pos starting at 0, the figures stand at x = 0, 2, 4 and so on, each turned by 180
    // degrees.
    eng::ObjectRef figure = e.Instantiate(c.characters, {2.f * static_cast<float>(pos), 0, 0},
                                          eng::Quat::Euler(0, 180, 0));
    ++pos;
    figure->SetParent(gameObject(), true);
  }
  // The saved Barong stands in front from the first frame.
  indexCharacter = static_cast<int32_t>(PlayerData::Character()) + 1;
  // The row is put straight at the target Update would slide it to, so opening on a later figure
  // shows no movement.
  if (indexCharacter >= 2 && indexCharacter <= static_cast<int>(characters.size())) {
    const eng::Vec3 p = object().position();
    object().SetPosition({-2.f, p.y, 0.f});
  }
}

void SelectCharacters::Choose() {
  if (indexCharacter == 1) PlayerData::SaveCharacter(PlayerData::Hero::Bangkung);
  if (indexCharacter == 2) PlayerData::SaveCharacter(PlayerData::Hero::Ket);
}

void SelectCharacters::SlideTowards(float x) {
  eng::Object& row = object();
  const eng::Vec3 p = row.position();
  // At 0.02 s a frame k is 0.2, a fifth of the way left; the cap at 1 keeps a long frame from
  // overshooting.
  const float k = std::min(1.f, 10.f * eng::Clock().deltaTime);
  row.SetPosition({p.x + (x - p.x) * k, p.y, 0.f});
}

void SelectCharacters::Update() {
  const int count = static_cast<int>(characters.size());
  if (indexCharacter == 1) {
    SlideTowards(0.f);
    btnLeftArrow->interactable = false;
    LOG_DEBUG("1");
  } else if (indexCharacter >= 2 && indexCharacter <= count) {
    SlideTowards(-2.f);
    btnLeftArrow->interactable = true;
    LOG_DEBUG("2");
  } else {
    return;
  }
  // Our bound on the right: no pressing past the last figure.
  btnRightArrow->interactable = indexCharacter < count;
}

void SelectCharacters::ButtonLeftArrow() { indexCharacter -= 1; }

void SelectCharacters::ButtonRightArrow() { indexCharacter += 1; }

}  // namespace game
