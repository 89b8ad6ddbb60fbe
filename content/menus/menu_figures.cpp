/*
 * Moves the drifting camera along a sine of unscaled time and turns it to its target, and keeps
 * the carousel's name label in step with the chosen entry.
 */
#include "content/menus/menu_figures.h"

#include <cmath>

namespace content {

void CameraDrift::Update() {
  const float t = static_cast<float>(eng::Clock().unscaledTime);
  // k runs from -1 to 1: with a period of 14, k is 1 after 3.5 seconds and -1 after 10.5. The
  // period must not be 0.
  const float k = std::sin(6.2831853f * t / period);
  eng::Object& cam = object();
  // k * k lifts the camera by up to 0.1 at both ends of the sway. The position is set first
  // because the rotation below is worked out from it.
  cam.SetPosition(base + eng::Vec3{sway * k, 0.1f * k * k, 0});
  cam.SetRotation(eng::Quat::LookRotation(target - cam.position()));
}

void CharacterNameLabel::Update() {
  game::SelectCharacters& c = *carousel;
  const int i = c.indexCharacter - 1;
  if (i >= 0 && i < static_cast<int>(c.characters.size()))
    c.CharacterName->text = c.characters[static_cast<size_t>(i)].name;
}

}  // namespace content
