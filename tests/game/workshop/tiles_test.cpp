#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "game/core/item_manager.h"
#include "tests/game/workshop/builder_fixture.h"

namespace {

using builder_test::BuilderWorld;
using game::ItemManager;
using track_test::Children;

int LaneOf(const eng::Object& o) { return static_cast<int>(std::lround(o.position().x / 1.5f)); }

// Over many fills: which templates each slot used, and the lanes of each slot's
// obstacles in the order they were placed.
struct SlotSurvey {
  std::set<std::string> templates;
  std::set<size_t> perSlot;  // obstacles per filled slot
  std::set<size_t> slotsFilled;
  std::set<std::pair<int, int>> pairs;  // first lane, second lane
};

SlotSurvey Survey(int distance, int fills) {
  BuilderWorld w;
  ItemManager::worldDistance = distance;
  auto tmpl = w.TileTemplate(
      20, {w.ObstacleTemplate("O0"), w.ObstacleTemplate("O1"), w.ObstacleTemplate("O2")},
      {0.2f, 0.5f, 0.8f});
  SlotSurvey s;
  for (int f = 0; f < fills; ++f) {
    auto tile = w.PlaceTile(tmpl);
    std::map<float, std::vector<eng::ObjectRef>> byZ;
    for (auto& o : Children(tile->m_obstacle)) {
      s.templates.insert(o->name);
      byZ[o->position().z].push_back(o);
    }
    s.slotsFilled.insert(byZ.size());
    for (auto& [z, list] : byZ) {
      s.perSlot.insert(list.size());
      if (list.size() == 2) s.pairs.insert({LaneOf(*list[0]), LaneOf(*list[1])});
    }
  }
  return s;
}

TEST(TilesTest, BelowDistance40OneObstacleASlotAndOneSlotFewer) {
  for (int d : {0, 39}) {
    SCOPED_TRACE(d);
    SlotSurvey s = Survey(d, 30);
    EXPECT_EQ(s.slotsFilled, (std::set<size_t>{2}));
    EXPECT_EQ(s.perSlot, (std::set<size_t>{1}));
    EXPECT_EQ(s.templates, (std::set<std::string>{"O0", "O1"})) << "the last template never";
  }
}

// Two obstacles stand in neighbouring lanes, and past the right lane comes the left.
TEST(TilesTest, AboveDistance40OneOrTwoInNeighbouringLanes) {
  for (int d : {40, 41, 300}) {
    SCOPED_TRACE(d);
    SlotSurvey s = Survey(d, 40);
    EXPECT_EQ(s.slotsFilled, (std::set<size_t>{3}));
    EXPECT_EQ(s.perSlot, (std::set<size_t>{1, 2}));
    EXPECT_EQ(s.templates, (std::set<std::string>{"O0", "O1", "O2"}));
    EXPECT_EQ(s.pairs, (std::set<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, -1}}));
  }
}

// At exactly 40 the count comes from whatever the last slot left: 1 after a fill
// below 40, so one obstacle a slot until a fill above 40 sets it back to 2.
TEST(TilesTest, AtDistance40TheLastSlotsLimitHolds) {
  BuilderWorld w;
  auto tmpl = w.TileTemplate(20, {w.ObstacleTemplate("O0")}, {0.5f});
  ItemManager::worldDistance = 41;
  auto tile = w.PlaceTile(tmpl);
  EXPECT_EQ(tile->k_MaxObstacleCount, 2);
  ItemManager::worldDistance = 0;
  tile->Spawnn(tmpl->GetComponent<game::Tiles>()->possibleObstacles[0], 0.5f);
  EXPECT_EQ(tile->k_MaxObstacleCount, 1);
  ItemManager::worldDistance = 40;
  for (int i = 0; i < 20; ++i) {
    size_t before = tile->m_obstacle->childCount();
    tile->Spawnn(tile->possibleObstacles[0], 0.5f);
    EXPECT_EQ(tile->m_obstacle->childCount(), before + 1);
  }
}

TEST(TilesTest, FillLogsLengthAndSlotCount) {
  BuilderWorld w;
  ItemManager::worldDistance = 50;
  w.PlaceTile(
      w.TileTemplate(18.5f, {w.ObstacleTemplate("O0"), w.ObstacleTemplate("O1")}, {0.3f, 0.6f}));
  EXPECT_TRUE(w.log().Contains("wordl Length: 18.5"));
  EXPECT_TRUE(w.log().Contains("2"));
  bool countLine = false;
  for (auto& l : w.log().lines()) countLine |= l.text == "2" && l.level == eng::LogLevel::Debug;
  EXPECT_TRUE(countLine);
}

// One line of collectibles per filled slot, every 2 units, the last 4 units free; a
// point with every lane blocked stays empty and the line keeps its lane.
TEST(TilesTest, CollectibleLineWeavesAroundBlockedLanes) {
  BuilderWorld w;
  w.Block(0, 6, 4.6f);  // every lane at z 6
  w.Block(0, 10, 1);    // middle and right at z 10
  w.Block(1.5f, 10, 1);
  ItemManager::worldDistance = 50;
  auto tmpl = w.TileTemplate(18, {w.ObstacleTemplate("Ghost")}, {0.99f});
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(run);
    auto tile = w.PlaceTile(tmpl);
    std::map<float, float> xAtZ;
    for (auto& c : Children(tile->collectiblesTransform)) {
      EXPECT_TRUE(c->GetComponent<game::Coin>());
      xAtZ[c->position().z] = c->position().x;
    }
    std::vector<float> zs;
    for (auto& [z, x] : xAtZ) zs.push_back(z);
    EXPECT_EQ(zs, (std::vector<float>{0, 2, 4, 8, 10, 12}));
    EXPECT_EQ(xAtZ[8], xAtZ[4]) << "the empty point keeps the lane";
    EXPECT_EQ(xAtZ[10], -1.5f);
    EXPECT_EQ(xAtZ[12], -1.5f);
  }
}

TEST(TilesTest, NoCollectiblesWithoutASlotOrRoom) {
  struct Case {
    const char* name;
    float length;
    int distance;
    int templates;
    bool slotFilled;
    size_t collectibles;
  };
  const Case cases[] = {
      {"path of 4", 4, 50, 1, true, 0},
      {"path of 4.5", 4.5f, 50, 1, true, 1},
      {"single template below 40", 18, 10, 1, false, 0},
      {"no templates", 18, 50, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuilderWorld w;
    ItemManager::worldDistance = c.distance;
    std::vector<eng::ObjectRef> kinds;
    for (int i = 0; i < c.templates; ++i) kinds.push_back(w.ObstacleTemplate("Ghost"));
    auto tile = w.PlaceTile(w.TileTemplate(c.length, kinds, {0.f}));
    EXPECT_EQ(tile->collectiblesTransform->childCount(), c.collectibles);
    EXPECT_EQ(tile->m_obstacle->childCount() > 0, c.slotFilled);
  }
}

// Set-up slips: fewer slots than templates, a path that never ends, one absurdly
// long. Filled as far as it fits, one warning each, and the frame comes back.
TEST(TilesTest, ShortSlotListAndEndlessPathWarnOnce) {
  BuilderWorld w;
  ItemManager::worldDistance = 50;
  auto tmpl = w.TileTemplate(
      18, {w.ObstacleTemplate("O0"), w.ObstacleTemplate("O1"), w.ObstacleTemplate("O2")}, {0.5f});
  auto tile = w.PlaceTile(tmpl);
  std::set<float> zs;
  for (auto& o : Children(tile->m_obstacle)) zs.insert(o->position().z);
  EXPECT_EQ(zs, (std::set<float>{9}));
  tile->SpawnObstacle();
  EXPECT_EQ(w.LogLinesWith("obstaclePositions set"), 1u);

  auto endless = w.TileTemplate(18, {w.ObstacleTemplate("O0")}, {0.5f});
  endless->GetChild(0)->GetChild(1)->SetLocalPosition(
      {0, 0, std::numeric_limits<float>::infinity()});
  auto far = w.PlaceTile(endless);
  EXPECT_EQ(far->collectiblesTransform->childCount(), 0u);
  EXPECT_EQ(w.LogLinesWith("not finite"), 1u);
  EXPECT_EQ(far->m_obstacle->childCount(), 0u);

  auto huge = w.TileTemplate(20000, {w.ObstacleTemplate("O0")}, {0.5f});
  EXPECT_EQ(w.PlaceTile(huge)->collectiblesTransform->childCount(), 5000u);
  EXPECT_EQ(w.LogLinesWith("collectibles stop after 5000 places"), 1u);
}

// Behind the hero the tile refills once, handing its old collectibles back to its
// stack, and again only after something has brought it back ahead; enabling it again
// also starts a fresh fill. The number of objects stays where it was.
TEST(TilesTest, RefillOncePerPassBehindTheHero) {
  BuilderWorld w;
  // One obstacle in one slot every fill, so every fill holds as many objects.
  ItemManager::worldDistance = 10;
  auto tile = w.PlaceTile(
      w.TileTemplate(18, {w.ObstacleTemplate("O0"), w.ObstacleTemplate("O1")}, {0.5f}), {0, 0, 10});
  w.Step();
  const size_t objects = w.engine().liveObjectCount();
  const size_t coins = tile->collectiblesTransform->childCount();
  ASSERT_GT(coins, 0u);
  auto fills = [&] { return w.LogLinesWith("wordl Length: "); };
  EXPECT_EQ(fills(), 1u);

  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    eng::ObjectRef oldRoot = tile->m_obstacle;
    tile->object().SetPosition({0, 0, -25});
    w.Step(10);
    EXPECT_EQ(fills(), 1u + pass) << "once, however long it stays behind";
    EXPECT_FALSE(oldRoot);
    EXPECT_EQ(tile->object().Find("Obstacle"), tile->m_obstacle);
    tile->object().SetPosition({0, 0, 10});
    w.Step(3);  // a physics step sees it ahead again
    EXPECT_EQ(w.engine().liveObjectCount(), objects);
  }
  EXPECT_EQ(tile->collectiblesTransform->childCount(), coins);

  tile->object().SetActive(false);
  tile->object().SetActive(true);
  w.Step();
  EXPECT_EQ(fills(), 5u);
  size_t roots = 0;
  for (auto& c : Children(tile->gameObject())) roots += c->name == "Obstacle";
  EXPECT_EQ(roots, 1u);
  EXPECT_EQ(w.engine().liveObjectCount(), objects);
}

// Both tile kinds ride the main streamer in play, tutorial or not; the lead-in goes
// once it is behind the hero.
TEST(TilesTest, TilesRideTheStreamerAndTheLeadInLeaves) {
  BuilderWorld w;
  w.SetTutorial(2);
  w.BareStreamer();
  auto tile = w.PlaceTile(w.TileTemplate(18), {0, 0, 30});
  auto lead = w.engine().NewObject("LeadIn");
  lead->SetPosition({0, 0, 10});
  lead->AddComponent<game::FirstTiles>();
  w.Step(60);
  EXPECT_EQ(tile->object().position().z, 30.f) << "still until play";
  w.Play();
  w.Step(60);
  EXPECT_NEAR(tile->object().position().z, 20, 1e-3);
  EXPECT_NEAR(lead->position().z, 0, 1e-3);
  w.Step(150);
  EXPECT_TRUE(tile->gameObject()) << "a tile stays";
  EXPECT_FALSE(lead) << "the lead-in goes";
}

}  // namespace
