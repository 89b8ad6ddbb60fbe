// The hero's motion unit against the game's hero: the hero moves by its pieces and his
// controller meets the road; the unit's own open-road step must keep to him frame by
// frame, for that step is what the autopilot plans with.
#include "game/player/hero_motion.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/game/player/run_fixture.h"

namespace {

namespace m = game::motion;
using P = m::Press;

class HeroMotion : public testing_support::RunFixture {};

// Glides, lane changes in the air, against the road's edge (a second Left in the left
// lane), a jump, a slide asked in the air (the quick drop), a jump out of a slide.
TEST_F(HeroMotion, TheOpenRoadStepFollowsTheHeroFrameByFrame) {
  StartPlaying(10);
  const std::map<int, P> script = {{0, P::Right},  {6, P::Up},    {14, P::Left},  {20, P::Left},
                                   {24, P::Left},  {60, P::Down}, {118, P::Up},   {130, P::Down},
                                   {200, P::Down}, {215, P::Up},  {235, P::Right}};
  const m::Params params = player().motionParams();
  m::State s;
  s.x = heroPos().x;
  s.y = heroPos().y;
  ASSERT_TRUE(controller().isGrounded());
  int airborne = 0;
  for (int f = 0; f < 300; ++f) {
    const auto it = script.find(f);
    const P press = it == script.end() ? P::None : it->second;
    StepPressing(press);
    m::Step(params, s, press, kDt);
    airborne += !s.grounded;
    ASSERT_NEAR(s.x, heroPos().x, 1e-4f) << "frame " << f;
    ASSERT_NEAR(s.y, heroPos().y, 1e-4f) << "frame " << f;
    ASSERT_EQ(game::PositionOfLane(s.lane), player().positionStand) << "frame " << f;
    ASSERT_EQ(s.grounded, controller().isGrounded()) << "frame " << f;
  }
  EXPECT_GT(airborne, 60) << "the script jumps three times";
}

}  // namespace
