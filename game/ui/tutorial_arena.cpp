#include "game/ui/tutorial_arena.h"

namespace game {

bool TutorialArena::hitObstacle = false;

}  // namespace game
