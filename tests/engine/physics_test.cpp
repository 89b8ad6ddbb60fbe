#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/geometry.h"
#include "engine/physics/physics.h"
#include "tests/support/world.h"

namespace {

using eng::BoxCollider;
using eng::CharacterController;
using eng::Collider;
using eng::ObjectRef;
using eng::Physics;
using eng::Ref;
using eng::Vec3;
using testing_support::TestWorld;

// Remembers who it touched; can misbehave the way game handlers do.
class Recorder : public eng::Component {
  ENG_COMPONENT(Recorder)
 public:
  std::vector<std::string> touched;
  bool pickUpCoins = false;  // as the hero does with layer 9
  bool useMissing = false;
  void OnTriggerEnter(Ref<Collider> other) override {
    touched.push_back(other->object().name);
    if (pickUpCoins && other->object().layer == 9) other->object().SetActive(false);
    if (useMissing) {
      ObjectRef unset;
      unset->SetActive(false);
    }
  }
};

ObjectRef Box(const char* name, Vec3 pos, Vec3 size, bool trigger, int layer = 0) {
  ObjectRef o = eng::Eng().NewObject(name);
  o->SetLocalPosition(pos);
  o->layer = layer;
  auto& b = o->AddComponent<BoxCollider>();
  b.size = size;
  b.isTrigger = trigger;
  return o;
}

// The hero as the gameplay scene sets him up: scale 0.3, world capsule y 0..1.8, r 0.45.
CharacterController& Hero(Vec3 pos = {}) {
  ObjectRef o = eng::Eng().NewObject("Barong");
  o->SetLocalPosition(pos);
  o->SetLocalScale({0.3f, 0.3f, 0.3f});
  auto& cc = o->AddComponent<CharacterController>();
  cc.radius = 1.5f;
  cc.height = 6.f;
  cc.center = {0, 3, 0};
  return cc;
}

constexpr float kGravityStep = -26.7f / 60.f / 60.f;  // one frame of gravity from rest

struct FlagCase {
  const char* name;
  Vec3 start;    // hero feet
  bool ground;   // the road under him, top at y 0
  bool wall;     // a solid plate reaching 0.1 into his right side
  bool ceiling;  // a solid slab whose underside is 0.05 above his head after the move
  Vec3 delta;
  int flags;
  bool grounded;
};

// The case's name alone, so test names stay the same from run to run.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class MoveFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(MoveFlags, FlagsAndGroundedFollowWhatTheMoveTouched) {
  const FlagCase& c = GetParam();
  TestWorld w;
  if (c.ground) Box("HeroGround", {0, -0.5f, 0}, {6, 1, 8}, false);
  if (c.wall)
    Box("Plate", {c.start.x + 0.45f - 0.1f + 0.05f, c.start.y + 0.6f, 0}, {0.1f, 1.2f, 0.4f},
        false);
  if (c.ceiling) Box("Slab", {0, c.start.y + c.delta.y + 1.8f - 0.05f + 0.5f, 0}, {6, 1, 6}, false);
  Box("Coin", c.start + Vec3{0, 0.6f, 0}, {0.6f, 0.6f, 0.6f}, true);  // triggers never block
  auto& cc = Hero(c.start);
  int flags = cc.Move(c.delta);
  EXPECT_EQ(flags, c.flags);
  EXPECT_EQ(cc.collisionFlags(), c.flags);
  EXPECT_EQ(cc.isGrounded(), c.grounded);
  Vec3 p = cc.object().position();
  if (c.wall) {
    EXPECT_LT(p.x, c.start.x - 0.09f) << "pushed out of the plate";
  }
  if (c.ground) {
    EXPECT_NEAR(p.y, std::max(0.f, c.start.y + c.delta.y), 1e-3f);
  }
  if (c.ceiling) {
    EXPECT_LT(p.y + 1.8f, c.start.y + c.delta.y + 1.8f - 0.04f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, MoveFlags,
    ::testing::Values(
        FlagCase{"InTheAir", {0, 2, 0}, true, false, false, {0, kGravityStep, 0}, 0, false},
        FlagCase{"OnTheGround", {0, 0, 0}, true, false, false, {0, kGravityStep, 0}, 4, true},
        FlagCase{"LandsFromAJump", {0, 0.3f, 0}, true, false, false, {0, -0.5f, 0}, 4, true},
        FlagCase{"RestingWithoutMoving", {0, 0, 0}, true, false, false, {0, 0, 0}, 0, true},
        // The track pushes a plate into him; he moves only down.
        FlagCase{"PlateInTheAir", {0, 2, 0}, false, true, false, {0, kGravityStep, 0}, 1, false},
        FlagCase{"PlateWhileStanding", {0, 0, 0}, true, true, false, {0, kGravityStep, 0}, 5, true},
        FlagCase{"HeadIntoCeiling", {0, 1, 0}, false, false, true, {0, 0.2f, 0}, 2, false},
        FlagCase{"CeilingAndPlate", {0, 1, 0}, false, true, true, {0, 0.2f, 0}, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, MoveIsStoppedByAWallAndDoesNotTunnelThroughAThinOne) {
  TestWorld w;
  Box("HeroGround", {0, -0.5f, 0}, {6, 1, 8}, false);
  Box("Plate", {1.f, 0.6f, 0}, {0.05f, 1.2f, 2.f}, false);
  auto& cc = Hero();
  int flags = cc.Move({3.f, kGravityStep, 0});  // one big step straight through the plate
  EXPECT_EQ(flags, 5);
  EXPECT_NEAR(cc.object().position().x, 1.f - 0.025f - 0.45f, 1e-3f);
}

// The slide: radius 2 and centre y -1.5 (local) sink the capsule into the road; the hero
// must stay where he is and stay grounded, and standing up again must not lift him.
TEST(Physics, CapsuleChangesKeepAGroundedHeroOnTheGround) {
  TestWorld w;
  Box("HeroGround", {0, -0.5f, 0}, {6, 1, 8}, false);
  auto& cc = Hero();
  for (int i = 0; i < 3; ++i) cc.Move({0, kGravityStep, 0});
  ASSERT_TRUE(cc.isGrounded());

  cc.radius = 2.f;
  cc.center = {0, -1.5f, 0};
  for (int i = 0; i < 30; ++i) {
    cc.Move({0, kGravityStep, 0});
    ASSERT_TRUE(cc.isGrounded()) << "slide frame " << i;
    ASSERT_NEAR(cc.object().position().y, 0.f, 1e-4f) << "slide frame " << i;
  }
  EXPECT_NEAR(cc.bounds().max.y, 0.45f, 1e-4f);

  cc.radius = 1.5f;
  cc.center = {0, 3, 0};
  cc.Move({0, kGravityStep, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.object().position().y, 0.f, 1e-4f);

  // A capsule whose bottom rises (centre up by 1 local, 0.3 world) is set back down at once.
  cc.center = {0, 4, 0};
  cc.Move({0, kGravityStep, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.bounds().min.y, 0.f, 1e-3f);
  cc.center = {0, 3, 0};

  // Jumping from the slide leaves the ground and lands back at road level.
  cc.radius = 2.f;
  cc.center = {0, -1.5f, 0};
  cc.Move({0, kGravityStep, 0});
  float feet = cc.object().position().y;
  EXPECT_FALSE(cc.Move({0, 0.13f, 0}) & eng::CollisionBelow);
  EXPECT_FALSE(cc.isGrounded());
  cc.Move({0, -1.f, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.object().position().y, feet, 1e-3f);
}

// A crouch reaches into the road, so a post beside a crouched hero is shallowest to
// leave downwards: he must go aside, never under the road (where he would stay, and no
// jump would clear a low wall again).
TEST(Physics, APostBesideACrouchedHeroPushesHimAsideNotIntoTheRoad) {
  TestWorld w;
  Box("HeroGround", {0, -0.5f, 0}, {6, 1, 8}, false);
  auto& cc = Hero({0.55f, 0, 0});
  for (int i = 0; i < 3; ++i) cc.Move({0, kGravityStep, 0});
  cc.radius = 2.f;
  cc.center = {0, -1.5f, 0};
  cc.Move({0, kGravityStep, 0});
  ASSERT_TRUE(cc.isGrounded());
  // A barricade's side plate, 0.1 wide and 1.2 tall, comes into him from the front.
  Box("SidePlate", {0.65f, 0.6f, 0.3f}, {0.1f, 1.2f, 0.4f}, false);
  const int flags = cc.Move({0.1f, kGravityStep, 0});
  EXPECT_TRUE(flags & eng::CollisionSides);
  EXPECT_FALSE(flags & eng::CollisionAbove);
  EXPECT_NEAR(cc.object().position().y, 0.f, 1e-4f);
  // Standing again, he runs on at road level.
  cc.radius = 1.5f;
  cc.center = {0, 3, 0};
  for (int i = 0; i < 3; ++i) cc.Move({-0.1f, kGravityStep, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.object().position().y, 0.f, 1e-4f);
}

struct ContactWorld {
  TestWorld w;
  CharacterController* hero = nullptr;
  Recorder* heroRec = nullptr;
  ContactWorld() {
    Box("HeroGround", {0, -0.5f, 0}, {6, 1, 8}, false);
    hero = &Hero();
    heroRec = &hero->object().AddComponent<Recorder>();
  }
  // A trigger copied from a template far ahead, as the track places its content.
  ObjectRef Trigger(const char* name) {
    static int n = 0;
    ObjectRef proto = eng::Eng().NewPrototype(std::string(name) + std::to_string(n++));
    proto->name = name;
    auto& b = proto->AddComponent<BoxCollider>();
    b.isTrigger = true;
    b.size = {1.3f, 1.2f, 0.4f};
    b.center = {0, 0.6f, 0};
    proto->AddComponent<Recorder>();
    return eng::Eng().Instantiate(proto, {0, 0, 30}, {});
  }
  static Recorder& Rec(ObjectRef o) { return *o->GetComponent<Recorder>(); }
};

TEST(Physics, TriggerContactReachesBothObjectsOncePerOverlap) {
  ContactWorld cw;
  ObjectRef bar = cw.Trigger("barricade");
  cw.w.Step(3);
  EXPECT_TRUE(cw.heroRec->touched.empty());

  bar->SetPosition({0, 0, 0.3f});
  cw.w.Step(6);  // several steps while overlapping
  EXPECT_EQ(cw.heroRec->touched, std::vector<std::string>{"barricade"});
  EXPECT_EQ(ContactWorld::Rec(bar).touched, std::vector<std::string>{"Barong"});

  bar->SetPosition({0, 0, 5});
  cw.w.Step(3);
  bar->SetPosition({0, 0, 0});
  cw.w.Step(3);
  EXPECT_EQ(cw.heroRec->touched.size(), 2u) << "a new overlap is a new contact";
  EXPECT_EQ(ContactWorld::Rec(bar).touched.size(), 2u);

  // Two triggers that are not moving bodies never touch each other.
  ObjectRef other = cw.Trigger("low_wall");
  other->SetPosition({0, 0, 5});
  bar->SetPosition({0, 0, 5});
  cw.w.Step(3);
  EXPECT_TRUE(ContactWorld::Rec(other).touched.empty());
}

TEST(Physics, InactiveObjectsAndDisabledCollidersTakeNoPart) {
  ContactWorld cw;
  ObjectRef off = cw.Trigger("coin");
  ObjectRef disabled = cw.Trigger("gong");
  off->SetActive(false);
  disabled->GetComponent<BoxCollider>()->SetEnabled(false);
  off->SetPosition({0, 0, 0});
  disabled->SetPosition({0, 0, 0});
  cw.w.Step(3);
  EXPECT_TRUE(cw.heroRec->touched.empty());
  for (const auto& hit : Physics::Get().OverlapSphere({0, 0.6f, 0}, 0.1f))
    EXPECT_EQ(hit->object().name, "Barong");

  // Coming back while overlapping is a contact, as a pooled coin reused in place.
  off->SetActive(true);
  cw.w.Step(3);
  EXPECT_EQ(cw.heroRec->touched, std::vector<std::string>{"coin"});
}

TEST(Physics, HandlersThatDeactivateOrFailDoNotBreakDelivery) {
  ContactWorld cw;
  cw.heroRec->pickUpCoins = true;
  ObjectRef a = cw.Trigger("coinA");
  ObjectRef b = cw.Trigger("coinB");
  a->layer = b->layer = 9;
  ObjectRef c = cw.Trigger("broken");
  ContactWorld::Rec(c).useMissing = true;
  for (ObjectRef o : {a, b, c}) o->SetPosition({0, 0, 0});
  cw.w.Step(3);
  EXPECT_EQ(cw.heroRec->touched.size(), 3u);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  // Deactivated by the hero before their turn: the coins hear nothing.
  EXPECT_TRUE(ContactWorld::Rec(a).touched.empty());
  const auto& lines = cw.w.log().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
    return l.text.find("Recorder.OnTriggerEnter on 'broken'") != std::string::npos;
  })) << "a missing reference in a handler is logged";

  // Removed objects leave nothing dangling behind.
  size_t before = Physics::Get().colliderCount();
  eng::Eng().Destroy(c);
  cw.w.Step(3);
  EXPECT_EQ(Physics::Get().colliderCount(), before - 1);
}

TEST(Physics, RigidbodyChildrenAreMovingBodies) {
  ContactWorld cw;
  ObjectRef wall = cw.Trigger("low_wall");
  wall->SetPosition({0, 0, 10});
  ObjectRef missile = eng::Eng().NewObject("missile");
  missile->AddComponent<eng::Rigidbody>();
  auto& missileRec = missile->AddComponent<Recorder>();
  ObjectRef body = eng::Eng().NewObject("body", missile);
  auto& s = body->AddComponent<eng::SphereCollider>();
  s.isTrigger = true;
  s.radius = 0.3f;
  auto& bodyRec = body->AddComponent<Recorder>();
  missile->SetPosition({0, 0.6f, 10});
  cw.w.Step(3);
  EXPECT_EQ(bodyRec.touched, std::vector<std::string>{"low_wall"});
  EXPECT_EQ(missileRec.touched, std::vector<std::string>{"low_wall"})
      << "the body hears its child's contact";
  EXPECT_EQ(ContactWorld::Rec(wall).touched, std::vector<std::string>{"body"});
}

// With many moving bodies (a volley of projectiles) each looks only along its z range.
TEST(Physics, ManyMovingBodiesFindExactlyTheirOwnContacts) {
  TestWorld w;
  std::vector<Recorder*> shots;
  for (int i = 0; i < 12; ++i) {
    float z = 3.f * static_cast<float>(i);
    // Each post starts before its shot in z: found only by looking back by the deepest post.
    Box(("post" + std::to_string(i)).c_str(), {0, 0.5f, z - 0.3f}, {1, 1, 1}, i % 2 == 0);
    ObjectRef shot = w.engine().NewObject("shot");
    shot->SetLocalPosition({0, 0.5f, z});
    shot->AddComponent<eng::Rigidbody>();
    auto& s = shot->AddComponent<eng::SphereCollider>();
    s.radius = 0.4f;
    s.isTrigger = i % 4 < 2;
    shots.push_back(&shot->AddComponent<Recorder>());
  }
  w.Step(3);
  for (int i = 0; i < 12; ++i) {
    bool anyTrigger = i % 2 == 0 || i % 4 < 2;
    std::vector<std::string> want;
    if (anyTrigger) want.push_back("post" + std::to_string(i));
    EXPECT_EQ(shots[static_cast<size_t>(i)]->touched, want) << "shot " << i;
  }
}

TEST(Physics, SphereQuerySeesThisFramesPlacementsOnTheMaskedLayerOnly) {
  TestWorld w;
  auto& ph = Physics::Get();
  ObjectRef chunk = w.engine().NewObject("Chunk");
  chunk->SetLocalPosition({0, 0, 40});
  ObjectRef obstacle = Box("barricade", {}, {1.3f, 1.2f, 0.4f}, true, 10);
  obstacle->SetParent(chunk, false);
  obstacle->SetLocalPosition({1.5f, 0.6f, 2});
  Box("coin", {0, 0.6f, 42}, {0.6f, 0.6f, 0.6f}, true, 9);
  const uint32_t obstacles = 1u << 10;

  auto hits = ph.OverlapSphere({1.5f, 0.6f, 42}, 0.4f, obstacles);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->object().name, "barricade");
  EXPECT_FALSE(ph.CheckSphere({0, 0.6f, 42}, 0.4f, obstacles)) << "the coin is on layer 9";
  EXPECT_TRUE(ph.CheckSphere({0, 0.6f, 42}, 0.4f, 1u << 9));
  EXPECT_FALSE(ph.CheckSphere({0, 0.6f, 42}, 0.4f, 0));

  // The chunk moves on, in the same frame: the query follows through the parent.
  chunk->SetPosition({0, 0, 20});
  EXPECT_FALSE(ph.CheckSphere({1.5f, 0.6f, 42}, 0.4f, obstacles));
  EXPECT_TRUE(ph.CheckSphere({1.5f, 0.6f, 22}, 0.4f, obstacles));
  // Content on its way out (removed at the end of this frame) blocks nothing.
  w.engine().Destroy(obstacle);
  EXPECT_FALSE(ph.CheckSphere({1.5f, 0.6f, 22}, 0.4f, obstacles));
}

// One search for a chunk's worth of lane probes must answer every probe as a search of
// its own would, the probes at the stretch's edges and past them included.
TEST(Physics, ProbesOverOneStretchAnswerAsSingleProbesDo) {
  TestWorld w;
  auto& ph = Physics::Get();
  const uint32_t walls = 1u << 10;
  ObjectRef chunk = w.engine().NewObject("Chunk");
  chunk->SetLocalPosition({0, 0, 30});
  chunk->SetLocalEulerAngles({0, 8, 0});  // a turning street: boxes off the axes
  for (int i = 0; i < 6; ++i) {
    ObjectRef o = Box("wall", {1.5f * static_cast<float>(i % 3 - 1), 0.6f, 4.f * i},
                      {1.3f, 1.2f, 0.4f}, true, 10);
    o->SetParent(chunk, false);
  }
  ObjectRef ball = w.engine().NewObject("ball");
  ball->SetLocalPosition({-1.5f, 0.6f, 52});
  ball->layer = 10;
  ball->AddComponent<eng::SphereCollider>().radius = 0.5f;
  ObjectRef post = w.engine().NewObject("post");
  post->SetLocalPosition({0, 1, 44});
  post->layer = 10;
  post->AddComponent<eng::CapsuleCollider>().radius = 0.3f;
  Box("coin", {0, 0.6f, 34}, {0.6f, 0.6f, 0.6f}, true, 9);  // another layer
  Box("wall across the edge", {0, 0.6f, 28}, {4.6f, 0.7f, 0.4f}, true, 10);
  Box("next chunk's wall", {0, 0.6f, 55.5f}, {4.6f, 0.7f, 0.4f}, true, 10);  // past the stretch
  ObjectRef going = Box("going", {1.5f, 0.6f, 40}, {1.3f, 1.2f, 0.4f}, true, 10);
  w.engine().Destroy(going);

  const eng::Bounds stretch{{-3, -1, 28}, {3, 3, 54}};
  eng::SphereProbes probes(stretch, walls);
  eng::SphereProbes nested(stretch, walls);  // a second set at once searches everything
  int hits = 0, checked = 0;
  for (float z = 26.f; z <= 56.f; z += 0.25f)
    for (float x = -3.5f; x <= 3.5f; x += 0.5f)
      for (float r : {0.05f, 0.4f, 1.2f}) {
        const Vec3 p{x, 0.6f, z};
        const bool want = ph.CheckSphere(p, r, walls);
        ASSERT_EQ(probes.Check(p, r), want) << "x " << x << " z " << z << " r " << r;
        ASSERT_EQ(nested.Check(p, r), want) << "x " << x << " z " << z << " r " << r;
        hits += want;
        ++checked;
      }
  EXPECT_GT(hits, 50);  // the walls, the ball and the post are all in reach
  EXPECT_LT(hits, checked / 2);
}

TEST(Physics, RotatedBoxesKeepTheirRotation) {
  TestWorld w;
  ObjectRef o = Box("gate", {}, {2, 2, 2}, true);
  o->SetLocalEulerAngles({0, 45, 0});
  auto& ph = Physics::Get();
  // Inside the rotated box's world bounds (corner at 1.414) but outside the box.
  EXPECT_FALSE(ph.CheckSphere({1.1f, 0, 1.1f}, 0.05f));
  EXPECT_TRUE(ph.CheckSphere({1.3f, 0, 0}, 0.05f));
  EXPECT_NEAR(o->GetComponent<BoxCollider>()->bounds().max.x, std::sqrt(2.f), 1e-4f);
}

// The segment-to-box distance is solved in closed form; check it against sampling.
TEST(Physics, SegmentBoxDistanceMatchesSampling) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3.f, 3.f);
  for (int i = 0; i < 300; ++i) {
    Vec3 half{std::fabs(u(rng)) * 0.5f + 0.05f, std::fabs(u(rng)) * 0.5f + 0.05f, 0.3f};
    eng::Quat rot = (i % 2) ? eng::Quat::Euler(u(rng) * 30, u(rng) * 30, u(rng) * 30) : eng::Quat{};
    auto box = eng::geom::Volume::Box({0.2f, -0.1f, 0.3f}, rot, half);
    Vec3 a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)};
    Vec3 s, q;
    float got = std::sqrt(eng::geom::SegmentBox(a, b, box, s, q));
    float best = 1e9f;
    for (int k = 0; k <= 2000; ++k) {
      Vec3 p = a + (b - a) * (static_cast<float>(k) / 2000.f);
      Vec3 l = rot.Inverse() * (p - box.c);
      Vec3 c{std::clamp(l.x, -half.x, half.x), std::clamp(l.y, -half.y, half.y),
             std::clamp(l.z, -half.z, half.z)};
      best = std::min(best, (l - c).Length());
    }
    ASSERT_NEAR(got, best, 5e-3f) << "case " << i;
    ASSERT_NEAR((s - q).Length(), got, 1e-3f) << "case " << i;
  }
}

}  // namespace
