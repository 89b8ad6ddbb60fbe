// The camera's lag, its z snap and the shake that settles back.
#include <gtest/gtest.h>

#include "game/player/camera_follow.h"
#include "tests/support/world.h"

namespace {

// Checks a camera that trails a target: x and y ease toward it a little each frame, while z is
// copied at once. SetUp builds both objects in one build scope and links them, then the tests move
// the target, step the world and read the camera back. Where a test needs the camera in place from
// the start it calls Reset after a first step, because otherwise the camera eases up from the
// origin.
class CameraFollowTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;
  void SetUp() override {
    eng::Engine& e = w.engine();
    eng::Engine::BuildScope scope(e);
    target = e.NewObject("Target");
    cam = e.NewObject("Main Camera");
    follow = eng::Ref<game::CameraFollow>(&cam->AddComponent<game::CameraFollow>());
    follow->target = target;
  }
  testing_support::TestWorld w;
  eng::ObjectRef target, cam;
  eng::Ref<game::CameraFollow> follow;
};

TEST_F(CameraFollowTest, LagsSidewaysAndUpButSnapsAlongTheTrack) {
  w.Step();
  follow->Reset();
  target->SetPosition({1.5f, 0, 0});
  w.Step();
  // The easing factor is 5 times the frame time, 5/60 or about 0.083, so a gap of 1.5 closes by
  // 0.125 in the first frame.
  const float t = 5.f * kDt;
  EXPECT_NEAR(cam->position().x, 1.5f * t, 1e-5f) << "about 8% of the gap per frame";
  EXPECT_FLOAT_EQ(cam->position().z, -4.f);
  // The camera aims 2.5 above and 4 behind the target. One step later z is already 12 - 4 = 8,
  // while y has covered only a twelfth of the way from 2.5 to 3.5, about 2.58.
  target->SetPosition({1.5f, 1.f, 12.f});
  w.Step();
  EXPECT_FLOAT_EQ(cam->position().z, 8.f);
  EXPECT_LT(cam->position().y, 3.5f) << "height lags behind a jump";
  EXPECT_GT(cam->position().y, 2.5f);
  w.StepSeconds(3.f);
  EXPECT_NEAR(cam->position().x, 1.5f, 1e-3f);
  EXPECT_NEAR(cam->position().y, 3.5f, 1e-3f);
  EXPECT_NEAR(cam->eulerAngles().x, 15.f, 0.5f);
}

TEST_F(CameraFollowTest, StartsFromZeroUnlessReset) {
  w.Step();
  EXPECT_NEAR(cam->position().y, 2.5f * 5.f * kDt, 1e-5f) << "rises from the ground";
  follow->Reset();
  EXPECT_EQ(cam->position(), eng::Vec3(0, 2.5f, -4.f));
}

TEST_F(CameraFollowTest, TargetBehindTheOriginSendsTheCameraHome) {
  w.Step();
  follow->Reset();
  // With z below 0 the target's x is ignored as well: the camera settles at (0, 2.5, -4), not at
  // (1.5, 2.5, -6).
  target->SetPosition({1.5f, 0, -2.f});
  w.StepSeconds(3.f);
  EXPECT_NEAR(cam->position().x, 0.f, 1e-3f);
  EXPECT_NEAR(cam->position().y, 2.5f, 1e-3f);
  EXPECT_FLOAT_EQ(cam->position().z, -4.f);
}

TEST_F(CameraFollowTest, ShakeWandersThenReturnsToItsX) {
  target->SetPosition({0.75f, 0, 0});
  w.Step();
  follow->Reset();
  w.StepSeconds(3.f);
  // Three seconds of easing come first, so a change of x in the next ten frames can only be the
  // shake and not what was left of the approach.
  const float x = cam->position().x;
  follow->ActiveShake();
  EXPECT_TRUE(follow->shaking());
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    w.Step();
    moved = moved || cam->position().x != x;
    EXPECT_FLOAT_EQ(cam->position().z, -4.f);
  }
  EXPECT_TRUE(moved);
  w.Step(10);
  EXPECT_FALSE(follow->shaking());
  EXPECT_FLOAT_EQ(cam->position().x, x);
}

TEST_F(CameraFollowTest, NoTargetLeavesTheCameraAlone) {
  follow->target = {};
  cam->SetPosition({3, 4, 5});
  w.log().Clear();
  w.Step(5);
  EXPECT_EQ(cam->position(), eng::Vec3(3, 4, 5));
  for (const auto& l : w.log().lines()) EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
}

}  // namespace
