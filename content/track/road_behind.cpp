/*
 * Carries the stretch of street behind the hero along during play, then removes it once it has
 * passed its limit.
 */
#include "content/track/road_behind.h"

#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/track/tiles_move.h"

namespace content::track {

void RoadBehind::Update() {
  auto gm = game::GameManager::instance;
  auto tiles = game::Tiles_Move::get;
  if (!gm || !tiles || gm->state() != game::GameState::Play) return;
  // It moves when, and as, the track segments do.
  if (game::PlayerData::Load(game::PlayerData::key_Tutorial) !=
      game::PlayerData::k_TutorialComplete)
    return;
  eng::Object& self = object();
  // Speed times frame time keeps the pace independent of frame rate; world space keeps the
  // direction independent of the object's own turn.
  self.Translate(game::Tiles_Move::moveVector * tiles->m_Speed * eng::Clock().deltaTime,
                 eng::Space::World);
  if (self.position().z < removeBelowZ) eng::Eng().Destroy(gameObject());
}

}  // namespace content::track
