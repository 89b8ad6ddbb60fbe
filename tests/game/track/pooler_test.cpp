/*
 * Runs a pool of coins in a small world and checks which object each Get hands out: the last one
 * put in comes out first, and a new copy is made when none is waiting. Get and Free switch objects
 * on and off, so a waiting coin is still a top-level object of the scene. Counting those roots
 * tells reuse from a new copy.
 */
#include <gtest/gtest.h>

#include "game/track/pooler.h"
#include "tests/game/track/track_fixture.h"

namespace {

using track_test::TrackWorld;

// Inactive roots are listed too, which is how the tests find prepared coins before any Get.
std::vector<eng::ObjectRef> Roots(TrackWorld& w, const std::string& name) {
  std::vector<eng::ObjectRef> out;
  for (auto& r : w.engine().SceneRoots(false))
    if (r->name == name) out.push_back(r);
  return out;
}

TEST(PoolerTest, PreparedCopiesComeOutLastFirstThenFreshOnes) {
  TrackWorld w;
  auto tmpl = w.CoinTemplate();
  game::Pooler pool(tmpl, 3);
  auto prepared = Roots(w, "Coin");
  ASSERT_EQ(prepared.size(), 3u);
  for (auto& c : prepared) EXPECT_FALSE(c->activeSelf());

  const eng::Quat turn = eng::Quat::Euler(0, 90, 0);
  EXPECT_TRUE(pool.Get({1, 2, 3}, turn) == prepared[2]);
  EXPECT_TRUE(pool.Get() == prepared[1]);
  EXPECT_TRUE(pool.Get() == prepared[0]);
  EXPECT_TRUE(prepared[2]->activeSelf());
  EXPECT_EQ(prepared[2]->position(), eng::Vec3(1, 2, 3));
  EXPECT_LT(eng::Distance(prepared[2]->forward(), turn * eng::Vec3::Forward()), 1e-5f);

  auto fresh = pool.Get({0, 0, 5}, {});
  // Three prepared plus one: the fourth Get found nothing waiting.
  EXPECT_EQ(Roots(w, "Coin").size(), 4u);
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_EQ(fresh->position(), eng::Vec3(0, 0, 5));
}

TEST(PoolerTest, FreedObjectsAreReusedLastFreedFirst) {
  TrackWorld w;
  game::Pooler pool(w.CoinTemplate(), 0);
  EXPECT_TRUE(Roots(w, "Coin").empty());
  auto parent = w.engine().NewObject("Collectibles");
  auto a = pool.Get();
  auto b = pool.Get();
  a->SetParent(parent, true);
  b->SetParent(parent, true);

  pool.Free(a);
  pool.Free(b);
  EXPECT_FALSE(a->parent()) << "a freed object becomes top-level";
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(parent->childCount(), 0u);

  EXPECT_TRUE(pool.Get({0, 0, 7}, {}) == b);
  EXPECT_TRUE(pool.Get() == a);
  EXPECT_EQ(b->position(), eng::Vec3(0, 0, 7));
  EXPECT_EQ(Roots(w, "Coin").size(), 2u) << "no new copy while freed ones wait";
}

TEST(PoolerTest, RemovedObjectsAreNotHandedOut) {
  TrackWorld w;
  game::Pooler pool(w.CoinTemplate(), 2);
  auto prepared = Roots(w, "Coin");
  // prepared[1] is next in line, since the last one comes out first; Get has to pass over it and
  // return prepared[0].
  w.engine().Destroy(prepared[1]);
  w.Step();
  EXPECT_TRUE(pool.Get() == prepared[0]);
  EXPECT_TRUE(pool.Get()) << "then a fresh copy";
  EXPECT_EQ(Roots(w, "Coin").size(), 2u);
}

}  // namespace
