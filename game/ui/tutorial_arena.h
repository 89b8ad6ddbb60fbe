#pragma once
// The tutorial arena's shared flag; the arena component itself comes later.

namespace game {

struct TutorialArena {
  // Set by the hero's obstacle contacts while the tutorial runs: wind the arena back.
  static bool hitObstacle;
};

}  // namespace game
