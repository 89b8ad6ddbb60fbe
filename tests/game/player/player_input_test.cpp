// Input readers, lanes and the glide.
#include <gtest/gtest.h>

#include "tests/game/player/run_fixture.h"

namespace {

using game::PlayerMove;
using Dir = PlayerMove::DirectionInput;
using Lane = PlayerMove::Position;

// Drives the hero with queued keys and pointer events and checks the direction, the lane and the
// glide that follow. Each helper queues one event and steps one frame, so a test reads the result
// of the very frame that saw it. Which readers are on matters: with keyInput set a direction is
// cleared after one frame, so most swipe tests turn it off and the direction then holds until
// release. The side-bump rules are a free function and are called directly, without moving the
// hero.
class PlayerInput : public testing_support::RunFixture {
 protected:
  const eng::Vec2 kStart{540, 480};
  void Down() {
    input().QueuePointerDown(kStart);
    w.Step();
  }
  void MoveBy(float dx, float dy) {
    // Offsets are measured from kStart and do not add up: MoveBy(0, 60) followed by MoveBy(3, 60)
    // ends 3 to the right of the start, at the same height.
    input().QueuePointerMove({kStart.x + dx, kStart.y + dy});
    w.Step();
  }
  void Release() {
    input().QueuePointerUp();
    w.Step();
  }
};

TEST_F(PlayerInput, KeyDirectionLastsOneFrameAndMovesOneLane) {
  StartPlaying();
  PressKey(eng::Key::A);
  EXPECT_EQ(player().directInput, Dir::Left);
  EXPECT_EQ(player().positionStand, Lane::Left);
  w.Step();
  EXPECT_EQ(player().directInput, Dir::Null);
  PressKey(eng::Key::A);
  EXPECT_EQ(player().positionStand, Lane::Left) << "no lane beyond the left one";
  PressKey(eng::Key::D);
  EXPECT_EQ(player().positionStand, Lane::Middle);
}

TEST_F(PlayerInput, SwipeTableByDisplacementAndAngle) {
  // A swipe has to travel more than 20 along its direction: 21 counts, 20 does not. The angle then
  // picks the axis, so (40, 10), about 14 degrees from level, is Right and (5, 30), about 80
  // degrees, is Up. A nearly vertical swipe gives nothing: 0.4 sideways in 30 is about 0.8 degrees
  // off the vertical and is dropped, while 1 in 30 is about 1.9 degrees and counts.
  struct Case {
    float dx, dy;
    Dir want;
  } cases[] = {
      {21, 0, Dir::Right},  {20, 0, Dir::Null},     {-21, 0, Dir::Left},    {-20, 0, Dir::Null},
      {30, 30, Dir::Up},  // exactly 45 degrees: vertical wins
      {30, -30, Dir::Down}, {-30, 30, Dir::Up},     {-30, -30, Dir::Down},  {40, 10, Dir::Right},
      {0, 30, Dir::Null},  // no sideways travel at all
      {5, 30, Dir::Up},     {-1, 30, Dir::Up},      {-0.4f, 30, Dir::Null},  // under 1 degree left
      {1, -30, Dir::Down},  {0.4f, -30, Dir::Null}, {-1, -30, Dir::Down},   {-0.4f, -30, Dir::Null},
      {5, 20, Dir::Null},  // not beyond 20 up
  };
  StartPlaying();
  player().keyInput = false;  // the direction then holds while the pointer does
  for (const Case& c : cases) {
    Down();
    MoveBy(c.dx, c.dy);
    EXPECT_EQ(player().directInput, c.want) << "dx " << c.dx << " dy " << c.dy;
    Release();
    EXPECT_EQ(player().directInput, Dir::Null);
    w.Step(40);  // land and finish any slide before the next case
  }
}

TEST_F(PlayerInput, SwipeHoldsUntilReleaseUnlessKeysAreReadToo) {
  StartPlaying();
  player().keyInput = false;
  Down();
  MoveBy(0, 60);  // up, no sideways travel: nothing yet
  EXPECT_EQ(player().directInput, Dir::Null);
  MoveBy(3, 60);  // drifting right decides at once
  EXPECT_EQ(player().directInput, Dir::Up);
  w.Step(3);
  EXPECT_EQ(player().directInput, Dir::Up);
  Release();
  EXPECT_EQ(player().directInput, Dir::Null);

  w.Step(40);
  player().keyInput = true;
  Down();
  MoveBy(-40, 0);
  EXPECT_EQ(player().directInput, Dir::Left);
  w.Step();
  EXPECT_EQ(player().directInput, Dir::Null) << "with both readers a swipe lasts one frame";
  Release();
}

TEST_F(PlayerInput, LeftSwipeFromTheRightLanePassesTheMiddle) {
  // A held direction moves the hero one lane per frame: Right to Middle in the frame of the swipe,
  // Middle to Left in the next. Letting go in that next frame leaves him in the middle.
  struct Case {
    bool releaseNextFrame;
    Lane end;
  } cases[] = {{false, Lane::Left}, {true, Lane::Middle}};
  StartPlaying();
  player().keyInput = false;
  for (const Case& c : cases) {
    player().positionStand = Lane::Right;
    // Body and lane are put back together, since the case before left the hero gliding toward
    // another lane.
    hero->SetPosition({1.5f, 0, 0});
    Down();
    MoveBy(-40, 0);
    EXPECT_EQ(player().positionStand, Lane::Middle);
    if (c.releaseNextFrame) {
      Release();
    } else {
      w.Step();
    }
    EXPECT_EQ(player().positionStand, c.end) << "release next frame " << c.releaseNextFrame;
    if (!c.releaseNextFrame) Release();
    w.Step(5);
  }
}

TEST_F(PlayerInput, GlideStartsNextFrameWithFactorSixTimesFrameTime) {
  StartPlaying();
  PressKey(eng::Key::A);
  EXPECT_FLOAT_EQ(heroPos().x, 0.f) << "the glide aims at the lane held at the step's start";
  w.Step();
  // The factor is 6/60 = 0.1, so the first frame covers 0.15 of the 1.5 and x is -0.15. The next
  // covers a tenth of the remaining 1.35, giving -0.285.
  EXPECT_NEAR(heroPos().x, -1.5f * 6.f * kDt, 1e-5f);
  const float before = heroPos().x;
  w.Step();
  EXPECT_NEAR(heroPos().x, before + (-1.5f - before) * 6.f * kDt, 1e-5f);
  w.Step(120);
  EXPECT_NEAR(heroPos().x, -1.5f, 1e-3f);
  EXPECT_FLOAT_EQ(heroPos().z, 0.f);
}

TEST_F(PlayerInput, NoInputOrGlideOutsidePlay) {
  StartPlaying();
  PressKey(eng::Key::D);
  w.Step(5);
  const float x = heroPos().x;
  gm().set_state(game::GameState::Impact);
  // A key pressed during Impact is dropped and not kept for later: the lane stays Right, and after
  // Play the hero glides on to the right.
  PressKey(eng::Key::A);
  w.Step(10);
  EXPECT_EQ(player().positionStand, Lane::Right);
  EXPECT_FLOAT_EQ(heroPos().x, x);
  gm().Play();
  w.Step();
  EXPECT_GT(heroPos().x, x) << "the glide goes on once play resumes";
}

TEST_F(PlayerInput, SideBumpRules) {
  constexpr int kSides = eng::CollisionSides, kBelow = eng::CollisionBelow,
                kAbove = eng::CollisionAbove;
  // Only a side contact counts, alone or together with the ground; with the above flag, or without
  // the side flag, nothing changes and nothing is written. An outer lane gives way to the middle
  // unless the hero is past 1.75 or the lock is set. From the middle the sign of x picks the lane,
  // except close to the centre, as at 0.05. A change of lane sets the lock.
  struct Case {
    Lane lane;
    float x;
    int flags;
    bool locked;
    Lane wantLane;
    bool wantLock;
    const char* line;  // the last line written, or null for none
  } cases[] = {
      {Lane::Right, 1.0f, kSides, false, Lane::Middle, true, "Hit Mid"},
      {Lane::Right, 1.0f, kSides | kBelow, false, Lane::Middle, true, "Hit Mid"},
      {Lane::Right, 1.0f, kSides | kAbove, false, Lane::Right, false, nullptr},
      {Lane::Right, 1.8f, kSides, false, Lane::Right, false, "Hit Ri"},  // already past 1.75
      {Lane::Right, 1.0f, kSides, true, Lane::Right, true, "Hit Ri"},
      {Lane::Left, -1.0f, kSides, false, Lane::Middle, true, "Hit Mid"},
      {Lane::Left, -1.8f, kSides | kBelow, false, Lane::Left, false, "Hit Lf"},
      {Lane::Middle, -0.5f, kSides, false, Lane::Left, true, "Hit Middle Left"},
      {Lane::Middle, 0.5f, kSides, false, Lane::Right, true, "Hit Middle Right"},
      {Lane::Middle, 0.05f, kSides, false, Lane::Middle, false, "Hit Mid"},
      {Lane::Middle, -0.05f, kSides, false, Lane::Middle, false, "Hit Mid"},
      {Lane::Middle, 0.5f, kBelow, false, Lane::Middle, false, nullptr},
  };
  for (const Case& c : cases) {
    w.log().Clear();
    Lane lane = c.lane;
    bool locked = c.locked;
    game::ApplySideBump(lane, locked, c.x, c.flags);
    SCOPED_TRACE(testing::Message()
                 << "lane " << game::PositionName(c.lane) << " x " << c.x << " flags " << c.flags);
    EXPECT_EQ(lane, c.wantLane);
    EXPECT_EQ(locked, c.wantLock);
    if (c.line) {
      ASSERT_FALSE(w.log().lines().empty());
      // Only the last line is compared, because one call can write two: the lane change and then
      // the line for the lane just entered.
      EXPECT_EQ(w.log().lines().back().text, c.line);
    } else {
      EXPECT_TRUE(w.log().lines().empty());
    }
  }
  // Back from the right lane: one change only, then "Hit Mid" without a second one.
  w.log().Clear();
  Lane lane = Lane::Right;
  bool locked = false;
  // At x 1.0 the hero stands right of the centre, so without the lock the middle-lane rule would
  // send him straight back to the right within the same call.
  game::ApplySideBump(lane, locked, 1.0f, kSides);
  EXPECT_EQ(w.log().Count("Hit Right"), 1u);
  EXPECT_EQ(w.log().Count("Hit Middle Right"), 0u);
}

TEST_F(PlayerInput, FrameLinesInEveryState) {
  w.log().Clear();
  // No StartPlaying here: the state and lane lines are written each frame even before play begins.
  w.Step();
  EXPECT_EQ(w.log().Count("GAMESTATE: Start"), 1u);
  EXPECT_EQ(w.log().Count("Middle"), 1u);
  gm().Pause();
  w.Step();
  EXPECT_EQ(w.log().Count("GAMESTATE: Pause"), 1u);
}

}  // namespace
