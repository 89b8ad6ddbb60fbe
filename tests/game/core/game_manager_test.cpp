/*
 * Drives a GameManager through its operations and checks the state, time scale and player counters
 * they leave. ManagerWorld supplies one started manager per test. Table rows share that world, so
 * a row first sets the values it depends on.
 */
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "tests/support/world.h"

using namespace game;
using testing_support::TestWorld;

namespace {
struct ManagerWorld : TestWorld {
  eng::Ref<GameManager> gm;
  ManagerWorld() {
    auto o = engine().NewObject("GameManager");
    gm = eng::Ref<GameManager>(&o->AddComponent<GameManager>());
    // Runs one frame so the manager has started before a test reads it.
    Step();
  }
};
}  // namespace

TEST(GameManager, StartsInStartAndIsTheInstanceBeforeItsFirstFrame) {
  ManagerWorld w;
  EXPECT_TRUE(GameManager::instance == w.gm);
  EXPECT_EQ(w.gm->state(), GameState::Start);
  EXPECT_EQ(w.gm->gameState, "Start");
}

TEST(GameManager, OperationsSetStateAndTimeScale) {
  // Dead keeps whatever scale it finds, 0.5 or 0, while the other operations end on a fixed one.
  struct Case {
    void (GameManager::*op)();
    float scaleBefore;
    GameState state;
    float scaleAfter;
  } cases[] = {
      {&GameManager::StartGame, 0.f, GameState::Start, 1.f},
      {&GameManager::Play, 0.f, GameState::Play, 1.f},
      {&GameManager::Pause, 1.f, GameState::Pause, 0.f},
      {&GameManager::Dead, 0.5f, GameState::Dead, 0.5f},
      {&GameManager::Dead, 0.f, GameState::Dead, 0.f},
      {&GameManager::ResumeRewarded, 0.f, GameState::Play, 1.f},
  };
  ManagerWorld w;
  for (const auto& c : cases) {
    w.engine().time.timeScale = c.scaleBefore;
    ((*w.gm).*c.op)();
    EXPECT_EQ(w.gm->state(), c.state);
    EXPECT_EQ(w.engine().time.timeScale, c.scaleAfter);
    // Time runs again for the frame that precedes the gameState check; state() is read without
    // waiting for one.
    w.engine().time.timeScale = 1;
    w.Step();
    EXPECT_EQ(w.gm->gameState, GameStateName(c.state));
  }
}

TEST(GameManager, ResumeRewardedAddsALifeOnlyWhenNoneAreLeft) {
  struct Case {
    // -1 becomes 0: one life is added, the count is not set to 1.
    int before, after;
  } cases[] = {{0, 1}, {-1, 0}, {2, 2}};
  ManagerWorld w;
  for (const auto& c : cases) {
    ItemManager::PlayerHealth = c.before;
    ItemManager::angryBar = 3.5f;
    w.gm->ResumeRewarded();
    EXPECT_EQ(ItemManager::PlayerHealth, c.after);
    EXPECT_EQ(ItemManager::angryBar, 50.f);
  }
}
