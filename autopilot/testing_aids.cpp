/*
 * Writes the chosen distance and lives once per streamer, telling a new one by its id; a distance
 * of 1500.7 reaches the integer worldDistance as 1500.
 */
#include "autopilot/testing_aids.h"

#include <cmath>

#include "game/core/item_manager.h"
#include "game/track/tiles_move.h"

namespace app {

void TestingAids::Apply() {
  if (!distance_ && !lives_) return;
  auto streamer = game::Tiles_Move::get;
  if (!streamer || streamer.id() == seen_) return;
  seen_ = streamer.id();
  if (distance_) {
    streamer->m_TotalWorldDistance = static_cast<float>(*distance_);
    game::ItemManager::worldDistance = static_cast<int>(std::floor(*distance_));
  }
  if (lives_) game::ItemManager::PlayerHealth = *lives_;
}

}  // namespace app
