/*
 * Stores step 0 when no step is saved, then reads the step again every frame: isTutorial holds up
 * to step 4 and ends at 5.
 */
#include "game/ui/tutorial.h"

#include "game/core/player_data.h"

namespace game {

eng::Ref<Tutorial> Tutorial::instance;

void Tutorial::Awake() {
  if (!eng::Store().HasKey(PlayerData::key_Tutorial)) PlayerData::Save(PlayerData::key_Tutorial, 0);
}

void Tutorial::Start() {
  isTutorial = false;
  instance = eng::Ref<Tutorial>(this);
}

void Tutorial::Update() {
  const float saved = PlayerData::Load(PlayerData::key_Tutorial);
  isTutorial = saved == 0 || saved <= 4;
  LOG_DEBUG("tutorial index: ", saved);
}

}  // namespace game
