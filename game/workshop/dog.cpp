/*
 * Steps the object along its forward vector each fixed tick, standing still outside Play.
 */
#include "game/workshop/dog.h"

#include "game/core/game_manager.h"

namespace game {

void Dog::FixedUpdate() {
  if (GameManager::instance->state() != GameState::Play) return;
  eng::Object& o = object();
  o.SetPosition(o.position() + o.forward() * (speed * eng::Clock().fixedDeltaTime));
}

}  // namespace game
