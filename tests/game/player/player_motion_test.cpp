// Jump, quick drop, gravity and the slide capsule, against the real ground volume.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/player/run_fixture.h"

namespace {

using game::GameState;

class PlayerMotion : public testing_support::RunFixture {
 protected:
  // Frames until the hero is back on the ground, and the highest y reached.
  std::pair<int, float> FlyUntilLanded(int maxFrames = 120) {
    float peak = heroPos().y;
    for (int i = 1; i <= maxFrames; ++i) {
      w.Step();
      peak = std::max(peak, heroPos().y);
      if (heroPos().y < 0.02f && controller().isGrounded()) return {i, peak};
    }
    return {-1, peak};
  }
};

TEST_F(PlayerMotion, JumpClearsTheLowWallAndLastsAboutSixTenths) {
  StartPlaying();
  ASSERT_TRUE(controller().isGrounded());
  PressKey(eng::Key::W);
  EXPECT_GT(heroPos().y, 0.f);
  EXPECT_TRUE(anim().GetBool("jump"));
  auto [frames, peak] = FlyUntilLanded();
  ASSERT_GT(frames, 0) << "never landed";
  EXPECT_NEAR(peak, 1.2f, 0.1f);
  EXPECT_GT(peak, 0.7f + 0.3f) << "room over the low wall";
  EXPECT_NEAR((frames + 1) * kDt, 0.6f, 0.06f);
  w.Step();
  EXPECT_FALSE(anim().GetBool("jump"));
}

TEST_F(PlayerMotion, QuickDropCutsTheJumpShortAndSlidesOnLanding) {
  StartPlaying();
  PressKey(eng::Key::W);
  w.Step(14);  // at the top of the jump
  const float y = heroPos().y;
  ASSERT_GT(y, 1.f);
  PressKey(eng::Key::S);
  EXPECT_LT(heroPos().y, y);
  EXPECT_FALSE(anim().GetBool("jump"));
  auto [frames, peak] = FlyUntilLanded();
  (void)peak;
  ASSERT_GT(frames, 0);
  EXPECT_LT(16 + frames, 30) << "well under the 0.6 s of a full jump";
  w.Step();
  EXPECT_EQ(animState(), "Barong|Barong_Slide") << "the slide waits for the ground";
  EXPECT_NEAR(heroPos().y, 0.f, 0.05f);
}

TEST_F(PlayerMotion, GravityActsOnlyInPlay) {
  StartPlaying();
  PressKey(eng::Key::W);
  w.Step(6);
  const float y = heroPos().y;
  ASSERT_GT(y, 0.3f);
  for (GameState s : {GameState::Impact, GameState::Pause, GameState::Start}) {
    gm().set_state(s);
    w.Step(30);
    EXPECT_FLOAT_EQ(heroPos().y, y) << game::GameStateName(s);
  }
  gm().Play();
  auto [frames, peak] = FlyUntilLanded();
  (void)peak;
  EXPECT_GT(frames, 0) << "falls again once play resumes";
}

TEST_F(PlayerMotion, SlideLowersTheCapsuleForOnePass) {
  StartPlaying();
  const float radius = controller().radius;
  const float centre = controller().center.y;
  PressKey(eng::Key::S);
  EXPECT_TRUE(anim().GetBool("slide"));
  w.Step();
  EXPECT_EQ(animState(), "Barong|Barong_Slide");
  EXPECT_FLOAT_EQ(controller().radius, 2.f);
  EXPECT_FLOAT_EQ(controller().center.y, -1.5f);
  // World top of the sliding capsule: under the high gate's bar (1.4).
  const float top =
      0.3f * (controller().center.y + std::max(controller().height / 2, controller().radius));
  EXPECT_LT(top, 1.4f);
  EXPECT_NEAR(heroPos().y, 0.f, 0.05f) << "stays on the ground while the capsule changes";

  w.StepSeconds(1.0f);
  EXPECT_FALSE(anim().GetBool("slide"));
  EXPECT_EQ(animState(), "Barong|Barong_Run");
  EXPECT_FLOAT_EQ(controller().radius, radius);
  EXPECT_FLOAT_EQ(controller().center.y, centre);
}

// The physics step after the crouch ends stands the capsule up again; a jump pressed in
// that frame is a jump like any other, not eaten by putting the taller capsule back on
// the road. Frames as long as a physics step, so every frame has one.
TEST_F(PlayerMotion, AJumpPressedAsTheSlideEndsLeavesTheGround) {
  constexpr float kStep = 0.02f;
  StartPlaying();
  auto press = [&](eng::Key k) {
    input().QueueKey(k, true);
    w.Step(1, kStep);
    input().QueueKey(k, false);
  };
  press(eng::Key::S);
  w.Step(1, kStep);
  ASSERT_EQ(animState(), "Barong|Barong_Slide");
  for (int i = 0; i < 120 && animState() == "Barong|Barong_Slide"; ++i) w.Step(1, kStep);
  ASSERT_EQ(animState(), "Barong|Barong_Run");
  ASSERT_FLOAT_EQ(controller().radius, 2.f) << "the capsule stands up in the next step";
  press(eng::Key::W);
  EXPECT_FLOAT_EQ(controller().radius, 1.5f);
  EXPECT_GT(heroPos().y, 0.1f);
  float peak = 0;
  for (int i = 0; i < 60; ++i) {
    w.Step(1, kStep);
    peak = std::max(peak, heroPos().y);
  }
  EXPECT_NEAR(peak, 1.2f, 0.1f);
}

// A jump cuts the slide short; landing goes back to the run, not into a second slide.
TEST_F(PlayerMotion, AJumpOutOfASlideLandsRunning) {
  StartPlaying();
  PressKey(eng::Key::S);
  w.Step(10);
  ASSERT_EQ(animState(), "Barong|Barong_Slide");
  PressKey(eng::Key::W);
  w.Step();
  EXPECT_EQ(animState(), "Barong|Barong_Jump");
  EXPECT_FALSE(anim().GetBool("slide")) << "the jump ends the slide request";
  auto [frames, peak] = FlyUntilLanded();
  (void)peak;
  ASSERT_GT(frames, 0);
  for (int i = 0; i < 30; ++i) {
    w.Step();
    ASSERT_NE(animState(), "Barong|Barong_Slide") << "slid again " << i << " frames after landing";
  }
  EXPECT_EQ(animState(), "Barong|Barong_Run");
  // A new press still slides.
  PressKey(eng::Key::S);
  w.Step();
  EXPECT_EQ(animState(), "Barong|Barong_Slide");
}

}  // namespace
