#include "game/workshop/show_fps.h"

#include <cmath>
#include <string>

namespace game {

// Real frame time, not scaled: a paused game still draws its frames, and the label
// should say how fast. Capped, so a frame that took no time shows a number.
void showFPS::Update() {
  deltaTime += (eng::Clock().unscaledDeltaTime - deltaTime) * 0.1f;
  const float fps = 1.f / deltaTime;
  const int shown =
      fps < static_cast<float>(kMaxShown) ? static_cast<int>(std::ceil(fps)) : kMaxShown;
  fpsText->text = std::to_string(shown);
}

}  // namespace game
