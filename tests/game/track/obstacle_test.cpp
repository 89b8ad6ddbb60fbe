/*
 * Checks where obstacles land on a track segment and how the flying ones behave afterwards. Each
 * test makes a template carrying one obstacle component, places a segment and calls Spawn on the
 * template with that segment, a parent object, a place along the path and an upper count. The
 * results are then read from the parent's children, since the copies hold the spawned state and
 * the template does not. Lane choice is random, so those tests either spawn many times or accept
 * any of the three lanes.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/art/library.h"
#include "tests/game/track/track_fixture.h"

namespace {

using game::GameState;
using track_test::Children;
using track_test::TrackWorld;

// Returns the component on the prototype itself. Fields have to be set on it before Spawn if the
// copies are to carry them.
template <class Kind>
Kind& KindTemplate(TrackWorld& w, const char* name) {
  auto o = w.engine().NewPrototype(name);
  o->layer = game::layers::kObstacle;
  return o->AddComponent<Kind>();
}

// The place 0.5 lies 9 units along the straight segment, so with the segment at z 20 each
// barricade stands at z 29.
TEST(ObstacleTest, BarricadesTakeOneLaneOrTwoNeverThree) {
  TrackWorld w;
  auto seg = w.Place(w.StraightTemplate(), {0, 0, 20});
  auto& kind = KindTemplate<game::SimpleBarricade>(w, "Barricade");
  std::map<std::vector<float>, int> seen;
  for (int maxCount : {1, 2}) {
    // Which lanes are taken is random; the rounds are many so that each of the six expected
    // outcomes turns up at least once.
    for (int i = 0; i < 150; ++i) {
      auto root = w.engine().NewObject("Obstacles");
      kind.Spawn(seg, root, 0.5f, maxCount);
      std::vector<float> lanes;
      for (auto& c : Children(root)) {
        EXPECT_NEAR(c->position().z, 29, 1e-4);
        lanes.push_back(c->position().x);
      }
      if (maxCount == 1) {
        ASSERT_EQ(lanes.size(), 1u);
      }
      // Keyed by the lanes in the order they were spawned, so the wrapped pair 1.5 then -1.5 is a
      // different key from -1.5 then 1.5.
      ++seen[lanes];
      w.engine().DestroyImmediate(root);
    }
  }
  // Singles in every lane; pairs run upwards from the start lane, wrapping to the left.
  using V = std::vector<float>;
  std::set<V> expected = {V{-1.5f}, V{0}, V{1.5f}, V{-1.5f, 0}, V{0, 1.5f}, V{1.5f, -1.5f}};
  std::set<V> got;
  for (auto& [lanes, n] : seen) got.insert(lanes);
  // Equality of the sets fails both ways: on an outcome that never came up and on one that should
  // not exist, such as three lanes at once.
  EXPECT_EQ(got, expected);
}

TEST(ObstacleTest, LanesFollowThePathsRightDirection) {
  TrackWorld w;
  // A segment turned a quarter to the left: its right direction is world +z.
  auto seg = w.Place(w.StraightTemplate(), {0, 0, 0}, eng::Quat::Euler(0, -90, 0));
  // An upper count of 2 still gives a single wall, standing on the middle of the path. With the
  // segment turned, 9 units along is (-9, 0, 0).
  auto& wall = KindTemplate<game::AllLaneObstacle>(w, "Wall");
  auto& barricade = KindTemplate<game::SimpleBarricade>(w, "Barricade");
  auto root = w.engine().NewObject("Obstacles");
  wall.Spawn(seg, root, 0.5f, 2);
  auto placed = Children(root);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_LT(eng::Distance(placed[0]->position(), {-9, 0, 0}), 1e-4f)
      << "on the path, no lane shift";
  for (int i = 0; i < 30; ++i) barricade.Spawn(seg, root, 0.5f, 1);
  // The wall shares this parent and is checked too; its z of 0 passes as the middle lane. A
  // barricade shifted along world x instead of the segment's right would miss x -9.
  for (auto& c : Children(root)) {
    eng::Vec3 p = c->position();
    EXPECT_NEAR(p.x, -9, 1e-4);
    EXPECT_TRUE(std::fabs(p.z) < 1e-4f || std::fabs(std::fabs(p.z) - 1.5f) < 1e-4f) << p.z;
    EXPECT_TRUE(c->parent() == root);
  }
}

template <class Kind>
class ProjectileTest : public ::testing::Test {};
using ProjectileKinds = ::testing::Types<game::Missile, game::Bullet>;
// Runs each typed test below once with Missile and once with Bullet as TypeParam.
TYPED_TEST_SUITE(ProjectileTest, ProjectileKinds);

// Turned to face the hero, then flying 5 units a second on top of the track, in every
// state and only while time runs.
TYPED_TEST(ProjectileTest, FacesTheHeroAndFliesInScaledTime) {
  struct Case {
    const char* name;
    GameState state;
    float timeScale;
    float dzPerSecond;
  };
  // Sixty steps make one second. Stunned, only the projectile's own 5 units remain; in play
  // another 10 come on top, making 15. Paused, the zero time scale stops both.
  const Case cases[] = {{"playing", GameState::Play, 1, -15},
                        {"stunned", GameState::Impact, 1, -5},
                        {"paused", GameState::Pause, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackWorld w;
    w.SetTutorial(6);
    w.BareStreamer();
    auto seg = w.Place(w.StraightTemplate(), {0, 0, 30});
    auto& kind = KindTemplate<TypeParam>(w, "Projectile");
    auto root = w.engine().NewObject("Obstacles");
    // Hung under the segment before spawning, so the copy is carried along when the segment moves.
    root->SetParent(seg->objectRoot, true);
    kind.Spawn(seg, root, 0.5f, 1);
    auto copy = root->GetChild(0);
    auto& p = *copy->template GetComponent<TypeParam>();
    EXPECT_TRUE(p.m_OwnSegement == seg);
    EXPECT_TRUE(p.m_IsMoving);
    EXPECT_LT(eng::Distance(copy->forward(), {0, 0, -1}), 1e-4f);
    float x = copy->position().x;
    EXPECT_TRUE(x == -1.5f || x == 0 || x == 1.5f);

    w.manager->set_state(c.state);
    eng::Clock().timeScale = c.timeScale;
    float z0 = copy->position().z;
    w.Step(60);
    EXPECT_NEAR(copy->position().z - z0, c.dzPerSecond, 1e-3);
    // Compared exactly: the flight runs straight along z and must not drift out of its lane.
    EXPECT_EQ(copy->position().x, x);
  }
}

TYPED_TEST(ProjectileTest, ImpactPlaysItsSoundAndItsEnd) {
  TrackWorld w;
  auto seg = w.Place(w.StraightTemplate());
  auto& kind = KindTemplate<TypeParam>(w, "Projectile");
  auto tmpl = kind.gameObject();
  // The smallest controller that can show an impact: it stays in "Fly" until the "Death" trigger
  // sends it to "Die".
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->states = {{"Fly", 1, true}, {"Die", 0.5f, false}};
  controller->params = {{eng::AnimParam::Type::Trigger, "Death", false}};
  controller->transitions = {
      {"Fly", "Die", {{eng::AnimCondition::Mode::If, "Death"}}, std::nullopt}};
  controller->defaultState = "Fly";
  auto& anim = tmpl->template AddComponent<eng::Animator>();
  anim.controller = controller;
  kind.animator = eng::Ref<eng::Animator>(&anim);
  auto& source = tmpl->template AddComponent<eng::AudioSource>();
  // Starts out looping, so the check for no loop at the end proves that it was switched off.
  source.loop = true;
  kind.impactedSound = content::sounds::GetClip("hit");

  auto root = w.engine().NewObject("Obstacles");
  kind.Spawn(seg, root, 0.5f, 1);
  auto copy = root->GetChild(0);
  auto& p = *copy->template GetComponent<TypeParam>();
  // The copy must hold its own audio source, not the template's, or projectiles would share one
  // sound.
  EXPECT_TRUE(p.m_Audio == copy->template GetComponent<eng::AudioSource>());
  w.Step();
  EXPECT_EQ(p.animator->GetCurrentAnimatorStateInfo().name, "Fly");
  p.Impacted();
  // The trigger is only acted on when the animator next updates, so the new state shows after a
  // step, not straight after Impacted.
  w.Step();
  EXPECT_EQ(p.animator->GetCurrentAnimatorStateInfo().name, "Die");
  EXPECT_FALSE(p.m_Audio->loop);
  EXPECT_TRUE(p.m_Audio->clip == kind.impactedSound);
  EXPECT_TRUE(p.m_Audio->isPlaying());
}

}  // namespace
