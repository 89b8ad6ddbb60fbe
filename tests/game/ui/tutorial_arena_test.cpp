// The tutorial arena's steps, hint and wind-back, and the holder of the saved step.
#include "game/ui/tutorial_arena.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/track/track_templates.h"
#include "game/ui/tutorial.h"
#include "tests/game/player/run_fixture.h"

namespace {

using game::GameState;
using game::ItemManager;
using game::PlayerData;
using game::TutorialArena;
using Pos = game::PlayerMove::Position;
using Dir = game::PlayerMove::DirectionInput;

// Starts each test with a real arena in a game in play, at step 0 and one frame old. From there a
// test places the arena, sets lane and input by hand and steps, so it need not play through the
// earlier steps.
class Arena : public testing_support::RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    // Stored before the arena is made, so that it starts from step 0.
    w.engine().prefs.SetFloat(PlayerData::key_Tutorial, 0.f);
    tmpl = content::track::BuildTutorialArena();
    arena = w.engine().Instantiate(tmpl, {0, 0, 0}, eng::Quat::Identity());
    // The hero's own readers and glide stay out of it: the tests set lane and input.
    player().keyInput = player().touchInput = false;
    gm().Play();
    w.Step();
  }
  TutorialArena& a() { return *arena->GetComponent<TutorialArena>(); }
  float z() { return arena->position().z; }
  // One frame with the arena at z before it moves (10 units a second, 1/6 a frame).
  void FrameFrom(float atZ, Pos lane = Pos::Middle, Dir input = Dir::Null) {
    arena->SetPosition({0, 0, atZ});
    player().positionStand = lane;
    player().directInput = input;
    w.Step();
  }
  float Saved() { return PlayerData::Load(PlayerData::key_Tutorial); }
  eng::ObjectRef Hint() { return a().newSwipeObj; }
  // The arena hangs its hint on the canvas and not under itself, so the copies have to be counted
  // there.
  int HintsOnCanvas() {
    eng::ObjectRef canvas = w.engine().FindWithTag("Canvas");
    int n = 0;
    for (size_t i = 0; i < canvas->childCount(); ++i)
      n += canvas->GetChild(i)->name.rfind("SwipeHint", 0) == 0;
    return n;
  }
  eng::ObjectRef tmpl, arena;
};

TEST_F(Arena, GestureStepsCompleteOnlyWithTheMoveAndFarEnough) {
  struct Case {
    int step;
    float fromZ;  // the arena's z before this frame's move of 1/6
    Pos lane;
    Dir input;
    bool completes;
    bool hint = true;  // shown after the frame (hidden too in the frame a step completes)
  } cases[] = {
      {0, -34.8f, Pos::Left, Dir::Null, false},  // -34.97: not yet at -35
      {0, -34.9f, Pos::Left, Dir::Null, true},   // -35.07
      {0, -40.f, Pos::Right, Dir::Null, false}, {1, -58.f, Pos::Left, Dir::Null, false},
      {1, -58.f, Pos::Right, Dir::Null, true},  {2, -60.f, Pos::Right, Dir::Up, false, false},
      {2, -66.9f, Pos::Right, Dir::Up, true},   {2, -70.f, Pos::Right, Dir::Down, false},
      {3, -79.9f, Pos::Right, Dir::Down, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " from z " << c.fromZ);
    a().tutorialIndex = c.step;
    FrameFrom(c.fromZ, c.lane, c.input);
    EXPECT_EQ(a().tutorialIndex, c.completes ? c.step + 1 : c.step);
    EXPECT_EQ(Saved(), static_cast<float>(a().tutorialIndex)) << "the store keeps up";
    EXPECT_EQ(Hint()->activeSelf(), c.hint && !c.completes);
  }
}

TEST_F(Arena, MovingLeftEarlyAndBackBeforeTheCheckpointDoesNotCount) {
  // Only the lane held once -35 is passed counts. The third frame ends at -36.17 with the hero
  // back in the middle, so step 0 stays open.
  FrameFrom(-20, Pos::Left);
  FrameFrom(-30, Pos::Middle);
  FrameFrom(-36, Pos::Middle);
  EXPECT_EQ(a().tutorialIndex, 0);
}

TEST_F(Arena, TheHintShowsEachGestureThenHides) {
  // Each hint waits until the move made at once gets past the lesson: the right lane
  // once the first barricades are behind, the jump and the slide near their obstacles.
  struct Case {
    int step;
    float hiddenAt, shownAt;
    const char* clip;
  } cases[] = {{0, 1, -10, "SwipeLeft"},
               {1, -38, -43, "SwipeRight"},
               {2, -66, -70, "SwipeUp"},
               {3, -78, -80.5f, "SwipeDown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    a().tutorialIndex = c.step;
    FrameFrom(c.hiddenAt);
    EXPECT_FALSE(Hint()->activeInHierarchy());
    FrameFrom(c.shownAt);
    FrameFrom(c.shownAt);
    EXPECT_TRUE(Hint()->activeInHierarchy());
    EXPECT_EQ(a().swipeAnimation->playingClip(), c.clip);
    EXPECT_EQ(a().swipeImage->sprite, a().swipeSprites);
  }
  EXPECT_EQ(Hint()->parent()->tag, "Canvas") << "on the interface, not on the street";
  // Drawn first, so the pause menu and every panel cover it, never the other way.
  input().SetScreenSize({540, 960});
  ui().Pause();
  std::vector<std::string> order;
  for (const auto& item : eng::UiSystem::Get().DrawList({540, 960}))
    order.push_back(item.object->name);
  auto at = [&](const std::string& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  EXPECT_LT(at(Hint()->name), at("PausePanel"));
  EXPECT_LT(at(Hint()->name), at("BtnHome"));
  ui().Resume();
  FrameFrom(-80, Pos::Right, Dir::Down);
  ASSERT_EQ(a().tutorialIndex, 4);
  FrameFrom(-90);
  EXPECT_FALSE(Hint()->activeSelf()) << "from the villager on, no hint";
}

// A player who makes each hinted move 0.2 s after the hint appears (and again 0.2 s later
// while it stays up, as the second swipe to the right lane) goes through the whole arena
// without a single wind-back.
TEST_F(Arena, FollowingEachHintAtOnceFinishesWithoutAWindBack) {
  player().keyInput = true;
  const std::pair<const char*, eng::Key> keys[] = {{"SwipeLeft", eng::Key::A},
                                                   {"SwipeRight", eng::Key::D},
                                                   {"SwipeUp", eng::Key::W},
                                                   {"SwipeDown", eng::Key::S}};
  float shownFor = 0;
  bool windBack = false;
  for (int frame = 0; frame < 60 * 40 && a().tutorialIndex < TutorialArena::kComplete; ++frame) {
    if (Active(ui().InfoPanel)) ui().ClosePanelInfo();  // the villager's and the coin's cards
    shownFor = Hint()->activeInHierarchy() ? shownFor + kDt : 0;
    if (shownFor >= 0.2f) {
      for (auto [clip, key] : keys)
        if (a().swipeAnimation->clip == clip) input().QueueKey(key, true);
      shownFor = 0;
    }
    w.Step();
    for (auto [clip, key] : keys) input().QueueKey(key, false);
    windBack = windBack || TutorialArena::hitObstacle;
    ASSERT_FALSE(windBack) << "wound back at step " << a().tutorialIndex << ", z " << z();
  }
  EXPECT_EQ(a().tutorialIndex, TutorialArena::kComplete);
  EXPECT_EQ(Saved(), 6.f);
  EXPECT_EQ(ItemManager::PlayerHealth, 3);
}

TEST_F(Arena, VillagerAndCoinStepsWaitForExactlyOne) {
  a().tutorialIndex = 4;
  // The count is compared for equality, so 2 does not pass as "at least one".
  ItemManager::PeopleSave = 2;  // two saved during the gestures: not yet
  FrameFrom(-100);
  EXPECT_EQ(a().tutorialIndex, 4);
  ItemManager::PeopleSave = 1;
  FrameFrom(-100);
  EXPECT_EQ(a().tutorialIndex, 5);
  EXPECT_TRUE(Active(ui().infoWargaPanel));
  EXPECT_EQ(gm().state(), GameState::Pause);
  EXPECT_EQ(Saved(), 5.f);

  // The panel paused the game; closing it puts the next frame back in play.
  ui().ClosePanelInfo();
  ItemManager::PowerUpCollected = 1;
  FrameFrom(-125);
  EXPECT_EQ(a().tutorialIndex, 6);
  EXPECT_TRUE(Active(ui().infoPowerupPanel));
  EXPECT_EQ(Saved(), 6.f);
  ui().ClosePanelInfo();
  // Both counts still stand at 1, yet the index must not run on past 6.
  FrameFrom(-130);
  EXPECT_EQ(a().tutorialIndex, 6) << "nothing further";
}

TEST_F(Arena, AHitWindsTheArenaBackToTheStepsCheckpoint) {
  // The target depends on the step and not on where the hit happened: step 1 goes to -40 both from
  // -30 and from -56.
  struct Case {
    int step;
    float hitAtZ;
    float target;
  } cases[] = {{0, -37, 0},   {1, -30, -40},  {1, -56, -40},  {2, -73, -60},
               {3, -86, -75}, {4, -108, -95}, {5, -131, -120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " hit at " << c.hitAtZ);
    // A count of 1 left over would complete step 4 or 5 during the wind-back and change the
    // target.
    ItemManager::PeopleSave = ItemManager::PowerUpCollected = 0;
    a().tutorialIndex = c.step;
    ASSERT_EQ(TutorialArena::WindBackZ(c.step), c.target);
    arena->SetPosition({0, 0, c.hitAtZ});
    TutorialArena::hitObstacle = true;
    w.StepSeconds(0.6f);
    EXPECT_FALSE(TutorialArena::hitObstacle) << "arrived";
    // Arrived exactly, then the arena went on towards the hero at 10 a second.
    EXPECT_LT(z(), c.target);
    // After arriving, the arena can travel for at most the 0.6 s stepped, 6 units at 10 a second.
    // For step 2 it must therefore end between -60 and -66.
    EXPECT_GT(z(), c.target - 6.f);
    EXPECT_EQ(ItemManager::PlayerHealth, 3);
  }
  a().tutorialIndex = 6;
  TutorialArena::hitObstacle = true;
  EXPECT_FALSE(TutorialArena::WindBackZ(6));
  const float before = z();
  w.Step(30);
  // Step 6 has no checkpoint. The raised flag must not hold the arena either: 30 frames are half a
  // second, so it still moves 5 units.
  EXPECT_TRUE(TutorialArena::hitObstacle) << "nothing to wind back to: the flag stays";
  EXPECT_NEAR(z(), before - 5.f, 0.01f);
}

TEST_F(Arena, ObstaclesOnTheArenaCostNoLife) {
  // The real thing: the hero runs into the first barricades in the middle lane.
  w.StepSeconds(4.f);
  EXPECT_EQ(ItemManager::PlayerHealth, 3);
  EXPECT_EQ(a().tutorialIndex, 0);
  // Four seconds without a hit would carry the arena to about -40, so a z above -38 shows that it
  // was wound back.
  EXPECT_GT(z(), -38.f) << "wound back before it got past the barricades";
  EXPECT_TRUE(w.log().Contains("tutorial index playerdata: 0"));
}

TEST_F(Arena, PastTheEndTheArenaGoesWithItsHintAndTheStepStays) {
  a().tutorialIndex = 5;
  // This frame ends at -280.07, past the end; the next one is stepped before the arena is checked
  // to be gone.
  FrameFrom(-279.9f);
  ASSERT_EQ(Saved(), 5.f);
  w.Step();
  EXPECT_FALSE(arena) << "removed";
  // The hint is a child of the canvas, so it does not vanish with the arena by itself; the arena
  // has to remove it.
  EXPECT_EQ(HintsOnCanvas(), 0);
  EXPECT_EQ(Saved(), 5.f);
}

TEST_F(Arena, TheSkipVolumeLeadsToTheVillagerButNeverBack) {
  eng::ObjectRef skip = w.engine().NewObject("Skip");
  skip->tag = "Tutorial";
  auto& box = skip->AddComponent<eng::BoxCollider>();
  box.isTrigger = true;
  // The volume raises the step to 4 but never lowers it: 0 and 2 become 4, while 5 and 6 stay. The
  // callback is called directly, so no real contact is needed.
  for (auto [from, want] : {std::pair{0, 4}, {2, 4}, {5, 5}, {6, 6}}) {
    a().tutorialIndex = from;
    a().OnTriggerEnter(eng::Ref<eng::Collider>(&box));
    EXPECT_EQ(a().tutorialIndex, want) << "from " << from;
    EXPECT_FALSE(Hint()->activeSelf());
  }
}

TEST_F(Arena, TheHintIsCopiedOnce) {
  // Switching the arena off and on again must not hang a second hint on the canvas.
  arena->SetActive(false);
  arena->SetActive(true);
  w.Step();
  EXPECT_EQ(HintsOnCanvas(), 1);
}

TEST(TutorialHolder, MakesTheSavedStepAndSaysWhetherGesturesRemain) {
  {
    // The inner block ends this world before the second one is made, since both use the static
    // Tutorial::instance.
    testing_support::TestWorld w;
    auto& e = w.engine();
    {
      eng::Engine::BuildScope scope(e);
      e.NewObject("Tutorial")->AddComponent<game::Tutorial>();
    }
    // Checked before any frame is stepped: creating the holder is enough to write the key.
    EXPECT_TRUE(e.prefs.HasKey(PlayerData::key_Tutorial)) << "written on creation";
    EXPECT_EQ(PlayerData::Load(PlayerData::key_Tutorial), 0.f);
    w.Step();
    ASSERT_TRUE(game::Tutorial::instance);
    // The flag follows the store from frame to frame. Step 4, the villager, still counts as
    // tutorial; from 5 on it does not.
    for (auto [saved, gestures] : {std::pair{0.f, true}, {4.f, true}, {5.f, false}, {6.f, false}}) {
      PlayerData::Save(PlayerData::key_Tutorial, saved);
      w.Step();
      EXPECT_EQ(game::Tutorial::instance->isTutorial, gestures) << saved;
    }
    EXPECT_TRUE(w.log().Contains("tutorial index: 6"));
  }
  // An existing step is kept.
  testing_support::TestWorld w2;
  w2.engine().prefs.SetFloat(PlayerData::key_Tutorial, 3.f);
  {
    eng::Engine::BuildScope scope(w2.engine());
    w2.engine().NewObject("Tutorial")->AddComponent<game::Tutorial>();
  }
  // Creation writes 0 only when the key is missing, so a player's saved progress of 3 survives.
  EXPECT_EQ(PlayerData::Load(PlayerData::key_Tutorial), 3.f);
}

}  // namespace
