// The menu's demonstration: it starts after 20 s with no input, plays through the input
// alone, ends on any input back at the menu, and leaves the profile as it found it.
#include "autopilot/idle_demo.h"

#include <gtest/gtest.h>

#include "autopilot/autoplay.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/track/tiles_move.h"

#include "tests/game/scenes/scene_fixture.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class IdleDemoTest : public testing_support::SceneFixture {
 protected:
  void Frame(bool input) {
    demo.BeforeTick(w.engine(), ++frame, kDt, input);
    w.Step();
  }
  void Seconds(float s, bool input = false) {
    for (int i = 0; i < static_cast<int>(s / kDt); ++i) Frame(input);
  }
  app::IdleDemo demo{20.0};
  long long frame = 0;
};

TEST_F(IdleDemoTest, AnIdleMenuShowsADemoThatAnyInputEnds) {
  Open(app::IdleDemo::kMenuScene);
  prefs().Flush();  // the first-run defaults the menu wrote
  const auto saved = prefs().values();
  const int writes = prefs().flushWrites();

  Seconds(10);
  Frame(true);  // a touch starts the wait again
  Seconds(19);
  EXPECT_FALSE(demo.running());
  Seconds(1.5f);
  ASSERT_TRUE(demo.running());
  // The autopilot leaves the menu for the story and the run, as a new player would.
  for (int i = 0; i < 60 * 60 && w.engine().activeScene() != 3; ++i) Frame(false);
  EXPECT_EQ(w.engine().activeScene(), 3);
  Seconds(5);

  Frame(true);
  EXPECT_FALSE(demo.running());
  EXPECT_TRUE(StepUntilScene(app::IdleDemo::kMenuScene));
  EXPECT_EQ(w.engine().time.timeScale, 1.f);
  EXPECT_EQ(prefs().values(), saved) << "the story and the tutorial still ahead";
  prefs().Flush();
  EXPECT_EQ(prefs().flushWrites(), writes) << "nothing written while it played";
}

// Interrupted deep in its run, the demonstration leaves its lives, angry bar, saved
// villagers and distance behind no more than its saves: a new player's own first run
// then goes through the tutorial (which waits for exactly one villager) to its end.
TEST_F(IdleDemoTest, AnInterruptedDemoLeavesNothingOfItsRunForTheTutorial) {
  using game::ItemManager;
  Open(app::IdleDemo::kMenuScene);
  const game::ItemCounters fresh = ItemManager::counters;
  Seconds(20.5f);
  ASSERT_TRUE(demo.running());
  Seconds(120);
  ASSERT_EQ(w.engine().activeScene(), 3) << "deep in the demonstration's run";
  ASSERT_GT(ItemManager::PeopleSave + ItemManager::worldDistance, 0) << "it has played";
  Frame(true);
  ASSERT_TRUE(StepUntilScene(app::IdleDemo::kMenuScene));
  for (auto [now, then] : {std::pair{ItemManager::PlayerHealth, fresh.PlayerHealth},
                           {ItemManager::PeopleSave, fresh.PeopleSave},
                           {ItemManager::worldDistance, fresh.worldDistance},
                           {ItemManager::totalPeopleCollected, fresh.totalPeopleCollected},
                           {ItemManager::CoinCollected, fresh.CoinCollected},
                           {ItemManager::gong, fresh.gong}})
    EXPECT_EQ(now, then);
  EXPECT_EQ(ItemManager::angryBar, fresh.angryBar);
  EXPECT_FALSE(game::Tiles_Move::isSpawnCeluluk);

  // The player's own first run, played by the autopilot through input alone.
  headless::Autoplay player;
  long long f = frame;
  for (int i = 0; i < 60 * 240 && !game::PlayerData::TutorialComplete(); ++i) {
    player.Drive(w.engine(), ++f);
    w.Step();
  }
  EXPECT_TRUE(game::PlayerData::TutorialComplete())
      << "tutorial stuck at step " << prefs().GetFloat(game::PlayerData::key_Tutorial);
}

}  // namespace
