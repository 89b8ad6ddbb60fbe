#include <gtest/gtest.h>

#include <cmath>

#include "game/workshop/dog.h"
#include "game/workshop/object_pooler.h"
#include "game/workshop/show_fps.h"
#include "tests/game/workshop/builder_fixture.h"

namespace {

using builder_test::BuilderWorld;
using game::ObjectPooler;
using track_test::Children;

struct PoolWorld : BuilderWorld {
  PoolWorld() {
    eng::Engine::BuildScope scope(engine());  // set up before it wakes
    auto o = engine().NewObject("ObjectPooler");
    o->SetPosition({4, 0, 0});  // the lines stand at x 0 all the same
    auto& p = o->AddComponent<ObjectPooler>();
    p.itemsToPool = {{4, Tagged("Coin", "Collectibles"), false},
                     {3, Tagged("Gem", "Gem"), true},
                     {0, Tagged("None", "Collectibles"), false}};
    pool = eng::Ref<ObjectPooler>(&p);
  }
  eng::ObjectRef Tagged(const std::string& name, const std::string& tag) {
    auto t = engine().NewPrototype(name);
    t->tag = tag;
    t->SetPosition({7, 1, 2});
    return t;
  }
  eng::Ref<ObjectPooler> pool;
};

// Each record its own line from the whole part of half its amount, 0.75 apart, at
// x 0 and y -0.354, under ObjectRoot/Collectibles; before the first frame the list is
// emptied and the copies stay, active.
TEST(ObjectPoolerTest, LinesWhenEnabledAndAnEmptyListAfterStart) {
  PoolWorld w;
  EXPECT_EQ(ObjectPooler::SharedInstance, w.pool);
  auto root = w.pool->objectRoot;
  ASSERT_TRUE(root);
  EXPECT_EQ(root->parent(), w.pool->gameObject());
  EXPECT_EQ(w.pool->collectibleTransform->parent(), root);
  EXPECT_EQ(w.pool->collectibleTransform->name, "Collectibles");
  auto copies = Children(w.pool->collectibleTransform);
  ASSERT_EQ(copies.size(), 7u);
  const float z[] = {2.75f, 3.5f, 4.25f, 5, 1.75f, 2.5f, 3.25f};
  for (size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(copies[k]->position(), eng::Vec3(0, -0.354f, z[k])) << k;
    EXPECT_EQ(copies[k]->name, k < 4 ? "Coin" : "Gem");
  }
  EXPECT_EQ(w.pool->pooledObjects.size(), 7u);
  w.Step();
  EXPECT_TRUE(w.pool->pooledObjects.empty());
  for (auto& c : copies) EXPECT_TRUE(c->activeInHierarchy());
}

// By tag: the first inactive one in the list; else a new inactive copy of a growing
// record that carries the tag, at the template's own place; else nothing. Removed
// ones are passed over.
TEST(ObjectPoolerTest, GetPooledObjectByTag) {
  PoolWorld w;
  w.Step();
  w.pool->object().SetActive(false);
  w.pool->object().SetActive(true);  // enabled again: these copies are pooled
  w.Step();
  auto& list = w.pool->pooledObjects;
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(w.CountRoots("ObjectPooler"), 1u);
  EXPECT_EQ(Children(w.pool->object().ref()).size(), 1u) << "one ObjectRoot, not two";

  EXPECT_FALSE(w.pool->GetPooledObject("Collectibles")) << "all active, and Coin does not grow";
  EXPECT_FALSE(w.pool->GetPooledObject("Nobody"));
  list[2]->SetActive(false);
  list[1]->SetActive(false);
  EXPECT_EQ(w.pool->GetPooledObject("Collectibles"), list[1]);
  w.engine().Destroy(list[1]);
  w.Step();
  EXPECT_EQ(w.pool->GetPooledObject("Collectibles"), list[1]) << "the removed one is skipped";
  EXPECT_EQ(list.size(), 6u);

  eng::ObjectRef grown = w.pool->GetPooledObject("Gem");
  ASSERT_TRUE(grown);
  EXPECT_FALSE(grown->activeSelf());
  EXPECT_EQ(grown->position(), eng::Vec3(7, 1, 2));
  EXPECT_EQ(list.back(), grown);
  EXPECT_EQ(w.pool->GetPooledObject("Gem"), grown) << "inactive, so it is found first";
}

TEST(ObstacleManagerTest, ParksFourHiddenSparesEach) {
  BuilderWorld w;
  auto o = w.engine().NewObject("ObstacleManager");
  auto& m = o->AddComponent<game::ObstacleManager>();
  auto a = w.ObstacleTemplate("A");
  a->SetRotation(eng::Quat::Euler(0, 90, 0));
  m.obstacle = {{a}, {w.ObstacleTemplate("B")}};
  w.Step();
  auto spares = Children(o);
  ASSERT_EQ(spares.size(), 8u);
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(spares[k]->name, k < 4 ? "A" : "B");
    EXPECT_FALSE(spares[k]->activeSelf());
    EXPECT_EQ(spares[k]->position(), eng::Vec3(-50, 0, 0));
  }
  EXPECT_NEAR(spares[0]->eulerAngles().y, 90, 1e-3);
}

// Along its own forward direction, per physics step, only in play.
TEST(DogTest, RunsForwardInPlay) {
  BuilderWorld w;
  auto dog = w.engine().NewObject("Dog");
  dog->SetPosition({2, 0, 30});
  dog->SetRotation(eng::Quat::Euler(0, 180, 0));  // towards the hero
  dog->AddComponent<game::Dog>().speed = 4;
  w.Step(50, 0.02f);
  EXPECT_EQ(dog->position(), eng::Vec3(2, 0, 30));
  w.Play();
  w.Step(50, 0.02f);
  EXPECT_NEAR(dog->position().z, 26, 1e-3);
  EXPECT_NEAR(dog->position().x, 2, 1e-3);
}

// Starting from 0 the first frame shows ten times the rate, then it settles; a paused
// game still shows its real rate, and a frame that took no time a finite number.
TEST(ShowFpsTest, SmoothsFromItsFirstFrame) {
  BuilderWorld w;
  auto o = w.engine().NewObject("Fps");
  auto& label = o->AddComponent<eng::Text>();
  auto& fps = o->AddComponent<game::showFPS>();
  fps.fpsText = eng::Ref<eng::Text>(&label);
  auto shown = [&] { return std::stoi(label.text); };
  w.Step(1, 1.f / 60);
  EXPECT_NEAR(shown(), 600, 1);
  w.Step(100, 1.f / 60);
  EXPECT_NEAR(shown(), 60, 1);
  w.engine().time.timeScale = 0;
  w.Step(100, 1.f / 30);
  EXPECT_NEAR(shown(), 30, 1);
  w.engine().time.timeScale = 1;

  BuilderWorld still;
  auto s = still.engine().NewObject("Fps");
  auto& l2 = s->AddComponent<eng::Text>();
  s->AddComponent<game::showFPS>().fpsText = eng::Ref<eng::Text>(&l2);
  still.Step(3, 0);
  EXPECT_EQ(l2.text, "9999");
}

}  // namespace
