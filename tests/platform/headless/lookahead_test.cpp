// What the route search counts as taken: a round pickup by its ball, whichever capsule
// the hero has as it passes.
#include "platform/headless/lookahead.h"

#include <gtest/gtest.h>

namespace {

using headless::lookahead::Body;
using headless::lookahead::Hero;
using headless::lookahead::Pickup;
using headless::lookahead::Planner;

constexpr float kInset = 0.08f;

// A gong piece's ball (radius 0.4, centre 0.6 up) in the middle lane, passing the hero now.
Pickup Gong(float radius) {
  return {{-0.4f, 0.4f, 0.2f, 1.0f, -0.4f, 0.4f, 10.f}, 500.f, true, radius};
}

TEST(LookaheadPickups, ARoundPickupIsTakenByItsBallNotItsBoxCorners) {
  struct Case {
    const char* what;
    float x;
    int16_t slideLeft, slideAge;
    float radius;
    bool taken;
  } cases[] = {
      {"standing, well inside", -0.7f, 0, 0, 0.4f, true},
      {"standing, beyond the ball", -0.8f, 0, 0, 0.4f, false},
      // The crouched capsule's top is far below the ball's centre: its box's lower
      // corner is within reach, the ball is not.
      {"crouched, off to the side", -0.72f, 20, 10, 0.4f, false},
      {"crouched, off to the side, as a box", -0.72f, 20, 10, 0.f, true},
      {"crouched, under it", 0.f, 20, 10, 0.4f, true},
      // The crouch's first frame: either capsule may meet it, so both must reach.
      {"crouch starting, standing capsule alone reaches", -0.7f, 48, 0, 0.4f, false},
  };
  const Body body;
  for (const Case& c : cases) {
    Hero h;
    h.x = c.x;
    h.slideLeft = c.slideLeft;
    h.slideAge = c.slideAge;
    EXPECT_EQ(Planner::Takes(body, h, Gong(c.radius), 0.f, kInset), c.taken) << c.what;
  }
}

}  // namespace
