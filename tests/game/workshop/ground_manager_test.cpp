#include <gtest/gtest.h>

#include <set>

#include "game/workshop/ground_manager.h"
#include "tests/game/workshop/builder_fixture.h"

namespace {

using builder_test::BuilderWorld;
using game::Ground;
using game::GroundManager;
using track_test::Children;

// A chunk whose obstacle parent sits where ObstacleTransform is asked to, with one
// marker per z and an obstacle template (its own y 0.25) for each.
eng::ObjectRef ChunkTemplate(BuilderWorld& w, const std::string& name,
                             const std::vector<float>& markerZ, eng::Vec3 obstacleAt = {}) {
  auto chunk = w.engine().NewPrototype(name);
  auto parent = w.engine().NewPrototype("Obstacles", chunk);
  parent->SetLocalPosition(obstacleAt);
  auto& g = chunk->AddComponent<Ground>();
  g.ObstacleTransform = parent;
  for (size_t i = 0; i < markerZ.size(); ++i) {
    auto m = w.engine().NewPrototype("Marker", chunk);
    m->SetLocalPosition({0.7f, 0, markerZ[i]});
    g.Obstacle_Position.push_back(m);
    auto o = w.ObstacleTemplate("Barrier");
    o->SetPosition({9, 0.25f, 9});
    g.Obstacle.push_back(o);
  }
  return chunk;
}

GroundManager& Manager(BuilderWorld& w, eng::ObjectRef lead, std::vector<eng::ObjectRef> chunks) {
  eng::Engine::BuildScope scope(w.engine());
  auto& gm = w.engine().NewObject("GroundManager")->AddComponent<GroundManager>();
  gm.firstSpawnChunks = lead;
  gm.chunks = std::move(chunks);
  return gm;
}

std::vector<float> RootZ(BuilderWorld& w, const std::string& name) {
  std::vector<float> out;
  for (auto& r : w.engine().SceneRoots(false))
    if (r->name == name) out.push_back(r->position().z);
  return out;
}

TEST(GroundManagerTest, FiveLeadInChunksThenTheListAtChunkSpacing) {
  BuilderWorld w;
  auto& gm =
      Manager(w, ChunkTemplate(w, "Lead", {}),
              {ChunkTemplate(w, "A", {}), ChunkTemplate(w, "B", {}), ChunkTemplate(w, "C", {})});
  EXPECT_EQ(GroundManager::get.get(), &gm);
  EXPECT_EQ(RootZ(w, "Lead"), (std::vector<float>{0, 10, 20, 30, 40}));
  EXPECT_EQ(RootZ(w, "A"), (std::vector<float>{50}));
  EXPECT_FLOAT_EQ(RootZ(w, "B")[0], 67.82f);
  EXPECT_FLOAT_EQ(RootZ(w, "C")[0], 85.64f);
  EXPECT_EQ(GroundManager::lastChunk->name, "C");

  // A chunk handed back goes one chunk beyond the far end, as that end stands now.
  auto a = w.engine().Find("A");
  GroundManager::lastChunk->SetPosition({0, 0, 80});
  gm.DestroyChunk(a->GetComponent<Ground>());
  EXPECT_FLOAT_EQ(a->position().z, 97.82f);
  EXPECT_EQ(GroundManager::lastChunk, a);
}

// Per frame of play: a quarter point of score and the frame time of distance; past
// 100 seconds the speed is 20 on every frame, whatever the stun calls set in between.
TEST(GroundManagerTest, ScoreDistanceAndTheSpeedAfter100Seconds) {
  BuilderWorld w;
  auto& gm = Manager(w, ChunkTemplate(w, "Lead", {}), {});
  w.Step(30);
  EXPECT_EQ(gm.score(), 0.f) << "nothing counts before play";
  w.Play();
  w.Step(40, 0.05f);
  EXPECT_FLOAT_EQ(gm.score(), 10);
  EXPECT_NEAR(gm.worldDistance(), 2, 1e-4);
  EXPECT_EQ(gm.speed(), 10.f);
  gm.DisableSpeedTiles();
  EXPECT_EQ(gm.speed(), 0.f);
  gm.EnableSpeedTiles();
  EXPECT_EQ(gm.speed(), 10.f);

  w.StepSeconds(98.5f, 0.05f);
  EXPECT_EQ(gm.speed(), 20.f);
  gm.EnableSpeedTiles();
  w.Step(1, 0.05f);
  EXPECT_EQ(gm.speed(), 20.f);
  gm.DisableSpeedTiles();
  w.Step(1, 0.05f);
  EXPECT_EQ(gm.speed(), 20.f);

  gm.set_score(42);
  gm.set_worldDistance(42);
  EXPECT_EQ(gm.score(), 0.f);
  EXPECT_EQ(gm.worldDistance(), 0.f);
}

// Obstacles once, before the chunk's first frame: in an outer lane of their parent, on
// their marker wherever the chunk stands, at their template's own height.
TEST(GroundManagerTest, GroundPlacesOnceInTheOuterLanes) {
  BuilderWorld w;
  const std::vector<float> markers{2, 6, 11};
  // The obstacle parent stands aside and a little ahead within the chunk.
  auto tmpl = ChunkTemplate(w, "Chunk", markers, {-8, 0, 1});
  std::set<float> xs;
  for (int i = 0; i < 12; ++i) {
    auto chunk = w.engine().Instantiate(tmpl, {0, 0, 50}, eng::Quat::Identity());
    w.Step(5);
    auto placed = Children(chunk->GetComponent<Ground>()->ObstacleTransform);
    ASSERT_EQ(placed.size(), 3u) << "once, not every frame";
    for (size_t k = 0; k < placed.size(); ++k) {
      const eng::Vec3 p = placed[k]->position();
      xs.insert(p.x);
      EXPECT_FLOAT_EQ(p.y, 0.25f);
      EXPECT_FLOAT_EQ(p.z, 50 + markers[k]);
    }
  }
  EXPECT_EQ(xs, (std::set<float>{-9.5f, -6.5f}));
}

TEST(GroundManagerTest, GroundMovesInPlayAtTheManagersSpeedAndFillsWhatFits) {
  BuilderWorld w;
  Manager(w, ChunkTemplate(w, "Lead", {}), {});
  auto tmpl = ChunkTemplate(w, "Chunk", {2, 6});
  tmpl->GetComponent<Ground>()->Obstacle.pop_back();  // two markers, one template
  auto chunk = w.engine().Instantiate(tmpl, {0, 0, 20}, eng::Quat::Identity());
  w.Step(60);
  EXPECT_EQ(chunk->position().z, 20.f);
  EXPECT_EQ(chunk->GetComponent<Ground>()->ObstacleTransform->childCount(), 1u);
  EXPECT_EQ(w.LogLinesWith("only 1 Obstacle templates"), 1u);
  w.Play();
  w.Step(60);
  EXPECT_NEAR(chunk->position().z, 10, 1e-3);
}

}  // namespace
