// The autopilot's look-ahead: its model of the hero against the game's own hero, what
// it counts as taken, and the routes it finds through small layouts.
#include "autopilot/lookahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "autopilot/autoplay.h"
#include "tests/game/player/run_fixture.h"

namespace {

namespace la = headless::lookahead;
using la::Act;

// ---- the model against the game

class HeroModel : public testing_support::RunFixture {};

// The motion itself is the game's own (its test holds it against the hero); what the
// look-ahead adds is the crouch as the hero's animator runs it. Slides asked on the
// ground and in the air, and a jump out of a slide: the crouch the model counts on must
// last as the game's does, and in each frame's contacts the capsule must be the one the
// game uses.
TEST_F(HeroModel, TheCrouchFollowsTheHeroFrameByFrame) {
  StartPlaying(10);
  const std::map<int, Act> script = {
      {0, Act::Right}, {6, Act::Up},     {14, Act::Left},  {20, Act::Left}, {60, Act::Down},
      {118, Act::Up},  {130, Act::Down}, {200, Act::Down}, {215, Act::Up},  {235, Act::Right}};
  const la::Body body = headless::Autoplay::BodyOf(player(), kDt);
  EXPECT_EQ(body.slideFrames, 48);
  EXPECT_FLOAT_EQ(body.stand.top, 1.8f);
  EXPECT_FLOAT_EQ(body.slide.top, 0.45f);
  la::Hero model = headless::Autoplay::HeroOf(player(), body);
  int crouchedFrames = 0;
  for (int f = 0; f < 300; ++f) {
    const auto it = script.find(f);
    const Act act = it == script.end() ? Act::None : it->second;
    StepPressing(act);
    // This frame's physics step used the capsule the model had after the last frame.
    if (w.engine().time.fixedStepsThisFrame > 0) {
      const bool crouched = controller().radius == game::PlayerMove::kSlideRadius;
      crouchedFrames += crouched;
      const bool standingAllowed = !(model.slideLeft > 1 && model.slideAge >= 1);
      const bool crouchAllowed = model.slideLeft > 0;
      EXPECT_TRUE(crouched ? crouchAllowed : standingAllowed) << "frame " << f;
    }
    la::Planner::Advance(body, model, act, kDt);
    const la::Hero game = headless::Autoplay::HeroOf(player(), body);
    ASSERT_EQ(model.grounded, game.grounded) << "frame " << f;
    ASSERT_EQ(model.slideLeft > 0, game.slideLeft > 0) << "frame " << f;
  }
  EXPECT_GT(crouchedFrames, 60) << "the script slides three times";
}

// ---- routes through small layouts

constexpr float kV = 10;  // track speed

la::Box Barricade(int lane, float z) {
  const float x = 1.5f * static_cast<float>(lane);
  return {x - 0.7f, x + 0.7f, 0, 1.2f, z - 0.2f, z + 0.2f, kV};
}
la::Box LowWall(float z) { return {-2.3f, 2.3f, 0, 0.7f, z - 0.2f, z + 0.2f, kV}; }
la::Box HighGate(float z) { return {-2.3f, 2.3f, 1.4f, 2.6f, z - 0.2f, z + 0.2f, kV}; }
la::Box Bullet(int lane, float z, float v) {
  const float x = 1.5f * static_cast<float>(lane);
  return {x - 0.25f, x + 0.25f, 0.75f, 1.25f, z - 0.4f, z + 0.4f, v};
}
la::Pickup Gong(int lane, float z) {
  const float x = 1.5f * static_cast<float>(lane);
  return {{x - 0.4f, x + 0.4f, 0.2f, 1.f, z - 0.4f, z + 0.4f, kV}, 1000.f, true, 0.4f};
}

la::Hero InLane(int lane) {
  la::Hero h;
  h.lane = static_cast<int8_t>(lane);
  h.x = 1.5f * static_cast<float>(lane);
  return h;
}

// Plays a route through the model on its own, with no slack: what it touches, and the
// worth of the pickups it passes through.
struct Replay {
  bool touched = false;
  float taken = 0;
  la::Hero end;
};
Replay Play(const la::Body& body, la::Hero h, const std::vector<la::Step>& route,
            const std::vector<la::Box>& hazards, const std::vector<la::Pickup>& pickups,
            const la::Options& opt) {
  Replay r;
  std::vector<bool> got(pickups.size(), false);
  size_t next = 0;
  for (int f = 0; f < opt.horizon; ++f) {
    Act act = Act::None;
    if (next < route.size() && route[next].frame == f) act = route[next++].act;
    la::Planner::Advance(body, h, act, opt.dt);
    const float t = static_cast<float>(f + 1) * opt.dt;
    const float ahead = opt.speedUp * std::max(0.f, t - opt.speedUpAt);
    for (const la::Box& b : hazards) r.touched |= la::Planner::Touches(body, h, b, t, 0, ahead);
    for (size_t i = 0; i < pickups.size(); ++i)
      if (!got[i] && la::Planner::Takes(body, h, pickups[i], t, 0, ahead)) {
        got[i] = true;
        r.taken += pickups[i].value;
      }
  }
  EXPECT_EQ(next, route.size()) << "a step of the route fell between frames";
  r.end = h;
  return r;
}

TEST(Lookahead, RoutesThroughLayouts) {
  struct Case {
    const char* name;
    int lane;
    std::vector<la::Box> hazards;
    std::vector<la::Pickup> pickups;
    Act needs;  // a move the route must hold
    float speedUpAt = 1e9f;
  } cases[] = {
      {"two lanes barred: out of the way", 0, {Barricade(0, 8), Barricade(1, 8)}, {}, Act::Left},
      {"a low wall: jump it", 1, {LowWall(9)}, {}, Act::Up},
      {"a high gate: slide under it", -1, {HighGate(9)}, {}, Act::Down},
      {"wall then gate close behind", 0, {LowWall(7), HighGate(14)}, {}, Act::Down},
      {"a head-high flier in the lane", 0, {Bullet(0, 20, 15)}, {}, Act::None},
      // Rows in quick succession, the second barring where the first leaves open:
      // crossing the whole street between them, through the middle.
      {"rows barring alternate sides",
       -1,
       {Barricade(0, 8), Barricade(1, 8), Barricade(-1, 16), Barricade(0, 16)},
       {},
       Act::Right},
      // The gong piece sits behind a barricade in its own lane: round it and back.
      {"a gong piece behind a barricade", 1, {Barricade(1, 8)}, {Gong(1, 16)}, Act::Left},
      // The street speeds up on the way: the wall comes sooner than its speed says.
      {"a low wall across the speed-up", 0, {LowWall(16)}, {}, Act::Up, 0.3f},
      {"rows across the speed-up",
       -1,
       {Barricade(0, 10), Barricade(1, 10), Barricade(-1, 19), Barricade(0, 19)},
       {},
       Act::Right,
       0.2f},
  };
  const la::Body body;
  for (const Case& c : cases) {
    la::Planner planner;
    la::Options opt;
    opt.speedUpAt = c.speedUpAt;
    opt.speedUp = 3;
    const la::Hero start = InLane(c.lane);
    planner.Plan(body, start, c.hazards, c.pickups, opt);
    EXPECT_FALSE(planner.routeHits()) << c.name;
    bool holds = c.needs == Act::None;
    for (const la::Step& s : planner.route()) holds = holds || s.act == c.needs;
    EXPECT_TRUE(holds) << c.name;
    const Replay r = Play(body, start, planner.route(), c.hazards, c.pickups, opt);
    EXPECT_FALSE(r.touched) << c.name;
    for (const la::Pickup& p : c.pickups) EXPECT_GE(r.taken, p.value) << c.name;
  }
}

// A gong piece's ball (radius 0.4, centre 0.6 up) in the middle lane, passing the hero now.
la::Pickup GongHere(float radius) {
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
  const la::Body body;
  for (const Case& c : cases) {
    la::Hero h;
    h.x = c.x;
    h.slideLeft = c.slideLeft;
    h.slideAge = c.slideAge;
    EXPECT_EQ(la::Planner::Takes(body, h, GongHere(c.radius), 0.f, 0.08f), c.taken) << c.what;
  }
}

// Right behind barricades in its lane and the next, a gong piece cannot be reached
// without a hit. On the last life nothing is worth one; with lives to spare, a piece
// the angry bar cannot do without is, and the shield after the stun carries him on.
TEST(Lookahead, ALifeForAGongPieceTheBarNeeds) {
  const std::vector<la::Box> hazards = {Barricade(0, 16), Barricade(1, 16)};
  const std::vector<la::Pickup> pickups = {{Gong(1, 17.6f).box, 5e4f, true, 0.4f}};
  const la::Body body;
  la::Options opt;
  la::Planner planner;
  planner.Plan(body, InLane(1), hazards, pickups, opt);
  EXPECT_FALSE(planner.routeHits()) << "the last life";
  EXPECT_LT(planner.score(), 1e3f);

  opt.hitCost = 2e4f;
  opt.shieldAfterHit = 110;
  planner.Forget();
  planner.Plan(body, InLane(1), hazards, pickups, opt);
  EXPECT_TRUE(planner.routeHits());
  EXPECT_GT(planner.score(), 1e4f) << "the piece is taken after the hit";
}

TEST(Lookahead, NothingComingMeansNoMove) {
  la::Planner planner;
  EXPECT_EQ(planner.Plan(la::Body{}, InLane(1), {}, {}, la::Options{}), Act::None);
  EXPECT_TRUE(planner.route().empty());
  EXPECT_FALSE(planner.routeHits());
}

// A wall in the middle with both sides as good: whichever side the route picks, it
// must keep to it as the wall comes closer, not take turns.
TEST(Lookahead, KeepsToItsSideWhileItIsAsGood) {
  const la::Body body;
  la::Options opt;
  la::Planner planner;
  la::Hero h = InLane(0);
  std::vector<la::Box> hazards = {Barricade(0, 20), LowWall(27)};
  int side = 0;
  for (int call = 0; call < 30; ++call) {
    opt.phase = call % 2;
    const Act act = planner.Plan(body, h, hazards, {}, opt);
    ASSERT_FALSE(planner.routeHits()) << "call " << call;
    if (act == Act::Left || act == Act::Right) {
      const int s = act == Act::Left ? -1 : 1;
      EXPECT_TRUE(side == 0 || side == s) << "turned back at call " << call;
      side = s;
    }
    for (int f = 0; f < opt.every; ++f)
      la::Planner::Advance(body, h, f == 0 ? act : Act::None, opt.dt);
    for (la::Box& b : hazards)
      b.z0 -= kV * opt.dt * static_cast<float>(opt.every),
          b.z1 -= kV * opt.dt * static_cast<float>(opt.every);
  }
  EXPECT_NE(side, 0) << "it never left the middle";
  EXPECT_EQ(h.lane, side);
}

// Inside a shield nothing counts as a hit: the route may run through a wall to a gong.
TEST(Lookahead, AShieldLetsTheRouteThroughAWall) {
  la::Planner planner;
  la::Hero h = InLane(1);
  h.shield = 120;
  const std::vector<la::Box> hazards = {Barricade(1, 6), Barricade(0, 6), Barricade(-1, 6)};
  planner.Plan(la::Body{}, h, hazards, {}, la::Options{});
  EXPECT_FALSE(planner.routeHits());
  h.shield = 0;
  planner.Forget();
  planner.Plan(la::Body{}, h, hazards, {}, la::Options{});
  EXPECT_TRUE(planner.routeHits()) << "a row across the whole street, no shield";
}

}  // namespace
