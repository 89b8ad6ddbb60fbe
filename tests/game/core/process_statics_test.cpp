/*
 * Changes statics of several game classes inside one test world, lets that world end, then checks
 * that a second one finds their starting values.
 */
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/track/tiles_move.h"
#include "game/ui/tutorial_arena.h"
#include "game/ui/ui_manager.h"
#include "tests/support/world.h"

using namespace game;
using testing_support::TestWorld;

// What one test leaves in the game's statics, the next one never sees.
TEST(ProcessStatics, EachTestWorldStartsFromAFreshProcess) {
  {
    TestWorld first;
    first.engine().NewObject("GameManager")->AddComponent<GameManager>();
    first.Step();  // the instance is set in Start
    ItemManager::PlayerHealth = 99;
    ItemManager::angryLevel = 1;
    Tiles_Move::moveVector = {1, 0, 0};
    Tiles_Move::isSpawnCeluluk = true;
    UIManager::infosliderName = "power_up";
    TutorialArena::hitObstacle = true;
    // Without this, the null check in the second world would pass even if no instance had ever
    // been set.
    ASSERT_FALSE(GameManager::instance.id().IsNull());
  }
  TestWorld second;
  // The expected counters come from a default-built ItemCounters rather than from numbers repeated
  // here.
  const ItemCounters fresh;
  EXPECT_EQ(ItemManager::PlayerHealth, fresh.PlayerHealth);
  EXPECT_EQ(ItemManager::angryLevel, fresh.angryLevel);
  EXPECT_TRUE(GameManager::instance.id().IsNull());
  EXPECT_EQ(Tiles_Move::moveVector, eng::Vec3(0, 0, -1));
  EXPECT_FALSE(Tiles_Move::isSpawnCeluluk);
  EXPECT_EQ(UIManager::infosliderName, "");
  EXPECT_FALSE(TutorialArena::hitObstacle);
}
