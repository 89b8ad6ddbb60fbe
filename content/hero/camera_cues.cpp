#include "content/hero/camera_cues.h"

#include "game/core/game_manager.h"
#include "game/player/camera_follow.h"

namespace content {

void CameraCues::Start() {
  // Without this the follow step would rise from the ground over the first frames.
  GetComponent<game::CameraFollow>()->Reset();
}

void CameraCues::Update() {
  auto gm = game::GameManager::instance;
  if (!gm) return;
  const game::GameState now = gm->state();
  if (now == game::GameState::Impact && last_ != game::GameState::Impact)
    GetComponent<game::CameraFollow>()->ActiveShake();
  last_ = now;
}

}  // namespace content
