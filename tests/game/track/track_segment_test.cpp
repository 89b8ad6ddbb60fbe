/*
 * Tests single track segments: sampling the node path, the fill of coins, gong pieces, obstacles
 * and villagers, movement in play, and the refill after a segment has passed. A segment fills
 * itself while it is being placed, so what steers the fill (the template's lists, ItemManager's
 * anger and distance, the saved gong count, blocking colliders) has to be set before Place.
 * Recycling needs Tiles_Move::lastChunk to point at a placed segment before the frame is stepped.
 * The start lane and the kinds drawn are random, so those tests repeat the draw or check only what
 * holds for each outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "game/core/item_manager.h"
#include "game/core/layers.h"
#include "game/track/power_up.h"
#include "tests/game/track/track_fixture.h"

namespace {

using game::ItemManager;
using game::TrackSegment;
using track_test::Children;
using track_test::TrackWorld;

// Interpolated points and turned vectors carry rounding errors, so they are compared by distance
// and not for equality.
bool Near(eng::Vec3 a, eng::Vec3 b, float eps = 1e-4f) { return eng::Distance(a, b) < eps; }

TEST(TrackSegmentTest, PathSampling) {
  TrackWorld w;
  auto tmpl = w.SegmentTemplate({{0, 0, 0}, {0, 0, 10}, {4, 0, 20}});
  // The middle node is turned a quarter to the right: halfway to it, an eighth.
  tmpl->GetChild(0)->GetChild(1)->SetLocalRotation(eng::Quat::Euler(0, 90, 0));
  auto seg = w.Place(tmpl, {0, 0, 100});
  // The second span goes 4 sideways and 10 ahead, so it is sqrt(16 + 100) = 10.77 long, and the
  // whole path 20.77.
  EXPECT_NEAR(seg->worldLength(), 10 + std::sqrt(116.f), 1e-4);

  struct Case {
    float t;
    eng::Vec3 pos;
    float yaw;
  };
  // Each of the two spans takes half of t, although the second is longer: 0.25 is halfway along
  // the first, at z 105, and 0.75 halfway along the second, at (2, 0, 115). Values outside 0 to 1
  // are held at the end nodes, so -1 gives z 100 and 3 gives z 120.
  const Case cases[] = {
      {-1, {0, 0, 100}, 0},    {0, {0, 0, 100}, 0},      {0.25f, {0, 0, 105}, 45},
      {0.5f, {0, 0, 110}, 90}, {0.75f, {2, 0, 115}, 45}, {1, {4, 0, 120}, 0},
      {3, {4, 0, 120}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    eng::Vec3 pos;
    eng::Quat rot;
    seg->GetPointAt(c.t, pos, rot);
    EXPECT_TRUE(Near(pos, c.pos)) << pos.x << " " << pos.y << " " << pos.z;
    eng::Vec3 f = rot * eng::Vec3::Forward();
    EXPECT_TRUE(Near(f, eng::Quat::Euler(0, c.yaw, 0) * eng::Vec3::Forward())) << f.x << " " << f.z;
  }
  eng::Vec3 pos;
  eng::Quat rot;
  // A distance along the path is a fraction of its length, spread over the node spans
  // evenly (not by arc length): 5 of 20.77 units is 0.48 of the first span here.
  seg->GetPointAtInWorldUnit(5, pos, rot);
  // 5 / 20.77 is t = 0.241; times two spans that is 0.481 of the first, which is 10 long, so z is
  // about 104.81.
  EXPECT_TRUE(Near(pos, {0, 0, 100 + 10 * 2 * 5 / seg->worldLength()}));
}

TEST(TrackSegmentTest, OneNodePathGivesThatNodeAndNoCoins) {
  TrackWorld w;
  auto seg = w.Place(w.SegmentTemplate({{1, 0, 3}}), {0, 0, 50});
  // One node makes no span, so there is no length to divide by; each t has to give the node
  // itself, at local z 3 + 50 = 53.
  EXPECT_EQ(seg->worldLength(), 0);
  for (float t : {-1.f, 0.f, 0.5f, 1.f, 2.f}) {
    eng::Vec3 pos;
    eng::Quat rot;
    seg->GetPointAt(t, pos, rot);
    EXPECT_EQ(pos, eng::Vec3(1, 0, 53));
  }
  EXPECT_EQ(seg->newCollectibles->childCount(), 0u);
}

// Coins every 2 units along the path, not at its end; a blocked lane passes the trail to
// the next lane (left, middle, right, left); a point with every lane blocked stays empty
// and keeps the lane.
TEST(TrackSegmentTest, CoinTrailWeavesAroundBlockedLanes) {
  TrackWorld w;
  // The blocks must stand before the segment is placed, because the fill looks for blocked lanes
  // at that moment. A depth of 0.4 keeps a block clear of the coin points 2 units before and
  // behind it.
  auto block = [&](float x, float z, float width) {
    auto o = w.engine().NewObject("Block");
    o->layer = game::layers::kObstacle;
    o->SetPosition({x, 0, z});
    auto& b = o->AddComponent<eng::BoxCollider>();
    b.isTrigger = true;
    b.size = {width, 1, 0.4f};
  };
  // Centred on 0, a width of 4.6 reaches from -2.3 to 2.3 and so covers the lanes at -1.5, 0 and
  // 1.5.
  block(0, 6, 4.6f);  // every lane at z 6
  block(0, 10, 1);    // middle and right at z 10
  block(1.5f, 10, 1);
  block(-1.5f, 14, 1);  // left at z 14
  block(0, 40, 4.6f);   // far away: changes nothing
  // High enough that no gong piece takes a coin's place.
  ItemManager::angryLevel = 50;

  for (int run = 0; run < 6; ++run) {  // the start lane is random: try several
    SCOPED_TRACE(run);
    auto seg = w.Place(w.StraightTemplate(18));
    std::map<float, float> xAtZ;
    for (auto& c : Children(seg->newCollectibles)) {
      EXPECT_TRUE(c->GetComponent<game::Coin>());
      xAtZ[c->position().z] = c->position().x;
    }
    // The z values are checked before the map is indexed by z: operator[] on a missing key would
    // insert 0, which reads as the middle lane.
    std::vector<float> zs;
    for (auto& [z, x] : xAtZ) zs.push_back(z);
    EXPECT_EQ(zs, (std::vector<float>{0, 2, 4, 8, 10, 12, 14, 16}));
    float start = xAtZ[0];
    EXPECT_TRUE(start == -1.5f || start == 0 || start == 1.5f);
    EXPECT_EQ(xAtZ[2], start);
    EXPECT_EQ(xAtZ[4], start);
    EXPECT_EQ(xAtZ[8], start) << "the empty point keeps the lane";
    EXPECT_EQ(xAtZ[10], -1.5f) << "middle and right blocked: wraps round to the left";
    EXPECT_EQ(xAtZ[12], -1.5f);
    EXPECT_EQ(xAtZ[14], 0.f) << "left blocked: on to the middle";
    EXPECT_EQ(xAtZ[16], 0.f);
  }
}

TEST(TrackSegmentTest, CoinPlacesForOtherLengths) {
  struct Case {
    float length;
    size_t places;
  };
  // A place lies at each multiple of 2 below the length: 18 gives 0 to 16, nine places; 18.1 has
  // room for 18 too, which makes ten; 1 has only the one at 0.
  for (auto c : {Case{18, 9}, Case{17.9f, 9}, Case{18.1f, 10}, Case{1, 1}}) {
    SCOPED_TRACE(c.length);
    TrackWorld w;
    auto seg = w.Place(w.StraightTemplate(c.length));
    EXPECT_EQ(seg->newCollectibles->childCount(), c.places);
  }
}

// The segment draws its kind from the first `count` entries of its list; the table
// by distance, and the list's own length as a cap.
class RecordingObstacle : public game::Obstacle {
  ENG_COMPONENT(RecordingObstacle)
 public:
  int kind = 0;
  // Static, so that all kinds write to one list. It outlives a case's world, which is why each
  // case clears it before placing.
  static inline std::vector<std::pair<int, int>> calls;  // kind, maxObstacleCount
  void Spawn(eng::Ref<TrackSegment>, eng::ObjectRef, float, int maxCount) override {
    calls.push_back({kind, maxCount});
  }
};

TEST(TrackSegmentTest, ObstacleKindsByDistance) {
  struct Case {
    int distance;
    int listLength;
    int kinds;
    int maxCount;
  };
  // The kinds grow from 1 to 5 at 45, 100, 180 and 250 and drop back to 1 from 300 on; the maximum
  // count rises from 1 to 2 at 41. In the last row distance 250 would allow 5 kinds, but the list
  // holds only 3.
  const Case cases[] = {
      {0, 6, 1, 1},   {40, 6, 1, 1},  {41, 6, 1, 2},  {44, 6, 1, 2},   {45, 6, 2, 2},
      {99, 6, 2, 2},  {100, 6, 3, 2}, {179, 6, 3, 2}, {180, 6, 4, 2},  {249, 6, 4, 2},
      {250, 6, 5, 2}, {299, 6, 5, 2}, {300, 6, 1, 2}, {5000, 6, 1, 2}, {250, 3, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    TrackWorld w;
    auto tmpl = w.StraightTemplate();
    auto& ts = *tmpl->GetComponent<TrackSegment>();
    for (int k = 0; k < c.listLength; ++k) {
      auto& o =
          w.engine().NewPrototype("Kind" + std::to_string(k))->AddComponent<RecordingObstacle>();
      o.kind = k;
      ts.possibleObstacles.push_back(eng::Ref<game::Obstacle>(&o));
    }
    // One draw is made for each position. With 300 draws it is practically impossible that one of
    // at most five kinds never turns up, so the size of the set shows how many were allowed.
    ts.obstaclePositions.assign(300, 0.5f);
    ItemManager::worldDistance = c.distance;
    RecordingObstacle::calls.clear();
    w.Place(tmpl);
    ASSERT_EQ(RecordingObstacle::calls.size(), 300u);
    std::set<int> kinds;
    for (auto [k, m] : RecordingObstacle::calls) {
      kinds.insert(k);
      EXPECT_EQ(m, c.maxCount);
    }
    EXPECT_EQ(static_cast<int>(kinds.size()), c.kinds);
    // Kinds are numbered from 0, so this and the set's size together prove that the first entries
    // were used: at 45 exactly 0 and 1.
    EXPECT_EQ(*kinds.rbegin(), c.kinds - 1);
    EXPECT_TRUE(w.log().Contains("obstacle count: " + std::to_string(c.kinds)));
  }
}

struct GongCase {
  const char* name;
  float angryLevel;
  bool hasSaved;
  float saved;
  int expectIndex;  // -1: none, -2: any
};

TEST(TrackSegmentTest, GongPieceTakesACoinsPlaceWhenTheAngerRunsLow) {
  // The saved count picks the piece: its fraction is cut off (5.7 gives 5), a negative or missing
  // count gives 0, and from 6 on the piece is random, so its index is not checked. The anger level
  // decides whether a piece appears at all: it does at 29 and does not at 34.
  const GongCase cases[] = {
      {"anger 29", 29, true, 3, 3},
      {"anger 34: coins only", 34, true, 3, -1},
      {"no saved count", 10, false, 0, 0},
      {"saved 5.7", 10, true, 5.7f, 5},
      {"saved 6", 10, true, 6, -2},
      {"saved 7", 10, true, 7, -2},
      // Damaged counts: no float-to-int conversion out of range.
      {"saved -3e38", 10, true, -3e38f, 0},
      {"saved -0.5", 10, true, -0.5f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackWorld w;
    if (c.hasSaved) w.SetGong(c.saved);
    auto tmpl = w.StraightTemplate();
    auto& ts = *tmpl->GetComponent<TrackSegment>();
    for (int i = 0; i < 7; ++i) {
      auto g = w.engine().NewPrototype("Gong" + std::to_string(i));
      g->AddComponent<game::GongPowerUp>().id = i;
      ts.gong.push_back(g);
    }
    ItemManager::angryLevel = c.angryLevel;
    auto seg = w.Place(tmpl);
    auto items = Children(seg->newCollectibles);
    // Still nine, with or without a gong piece, because the piece replaces a coin and is not added
    // to them.
    ASSERT_EQ(items.size(), 9u);
    size_t gongs = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      if (auto* g = track_test::GongOf(items[i])) {
        ++gongs;
        EXPECT_EQ(i, 0u) << "the first place of the fill";
        if (c.expectIndex >= 0) {
          EXPECT_EQ(g->id, c.expectIndex);
        }
      }
    }
    EXPECT_EQ(gongs, c.expectIndex == -1 ? 0u : 1u);
    EXPECT_EQ(w.log().Count("Spawn gong"), gongs);
    // Placing a piece sets the anger to 50. That is above the limit, so the eight places after it
    // get coins.
    EXPECT_EQ(ItemManager::angryLevel, gongs ? 50.f : c.angryLevel);
  }
}

TEST(TrackSegmentTest, SavedCountOfSixOrMorePicksAnyPiece) {
  TrackWorld w;
  w.SetGong(6);
  auto tmpl = w.StraightTemplate();
  auto& ts = *tmpl->GetComponent<TrackSegment>();
  for (int i = 0; i < 7; ++i) {
    auto g = w.engine().NewPrototype("Gong");
    g->AddComponent<game::GongPowerUp>().id = i;
    ts.gong.push_back(g);
  }
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    // The previous placement left the anger at 50. Without this reset the next fill would hold no
    // piece, and GongOf would return null to the line that reads its id.
    ItemManager::angryLevel = 0;
    auto seg = w.Place(tmpl);
    seen.insert(track_test::GongOf(seg->newCollectibles->GetChild(0))->id);
  }
  // Seven pieces are possible, but the draw is random; asking for four in 40 tries keeps the test
  // from failing by bad luck.
  EXPECT_GE(seen.size(), 4u);
}

TEST(TrackSegmentTest, MovesOnlyInPlayOnceTheTutorialIsDone) {
  struct Case {
    const char* name;
    float tutorial;
    bool play;
    float expectZ;
  };
  const Case cases[] = {
      {"playing", 6, true, 50 - 10}, {"tutorial 5", 5, true, 50}, {"not playing", 6, false, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackWorld w;
    w.SetTutorial(c.tutorial);
    // The streamer holds the speed the segment moves at: 10 a second for 60 frames takes it from
    // 50 to 40.
    w.BareStreamer();
    auto seg = w.Place(w.StraightTemplate(), {0, 0, 50});
    if (c.play) w.Play();
    w.Step(60);
    EXPECT_NEAR(seg->gameObject()->position().z, c.expectZ, 1e-3);
  }
}

TEST(TrackSegmentTest, RecycleRefillsBelowDistance300Only) {
  for (float distance : {299.f, 300.f}) {
    SCOPED_TRACE(distance);
    TrackWorld w;
    auto& tiles = w.BareStreamer();
    tiles.m_TotalWorldDistance = distance;
    auto tmpl = w.StraightTemplate();
    auto far = w.Place(tmpl, {0, 0, 60});
    game::Tiles_Move::lastChunk = far->gameObject();
    // Just past the recycling point. The game is not in play, so the segment does not move first,
    // and it lands exactly at 60 + 18 = 78.
    auto seg = w.Place(tmpl, {0, 0, -20.01f});
    auto oldObstacles = seg->newObstacle;
    // The references are taken now because recycling detaches the coins from the segment.
    auto oldCoins = Children(seg->newCollectibles);
    ASSERT_EQ(oldCoins.size(), 9u);

    w.Step();
    EXPECT_EQ(seg->gameObject()->position(), eng::Vec3(0, 0, 78));
    EXPECT_FALSE(oldObstacles) << "the old fill is removed";
    auto groups = Children(seg->objectRoot);
    if (distance < 300) {
      ASSERT_EQ(groups.size(), 2u);
      EXPECT_EQ(groups[0]->name, "Obstacles");
      EXPECT_EQ(groups[1]->name, "Collectibles");
      EXPECT_EQ(groups[1]->childCount(), 9u);
      EXPECT_NEAR(groups[1]->GetChild(0)->position().z, 78, 1e-4);
    } else {
      EXPECT_TRUE(groups.empty()) << "from 300 on a recycled segment comes back empty";
      // Freed coins are switched off and made top-level but not destroyed, so the old references
      // can still be read.
      for (auto& c : oldCoins) {
        EXPECT_FALSE(c->activeSelf()) << "old coins are off the track";
        EXPECT_FALSE(c->parent());
      }
    }
  }
}

// Coins of a recycled fill go back to the shared pool, so a refill reuses them.
TEST(TrackSegmentTest, RecycledCoinsAreReused) {
  TrackWorld w;
  w.BareStreamer();
  auto tmpl = w.StraightTemplate();
  game::Tiles_Move::lastChunk = w.Place(tmpl, {0, 0, 60})->gameObject();
  auto seg = w.Place(tmpl, {0, 0, 10});
  auto before = Children(seg->newCollectibles);
  seg->gameObject()->SetPosition({0, 0, -21});
  w.Step();
  auto after = Children(seg->newCollectibles);
  ASSERT_EQ(after.size(), 9u);
  // The pool hands out the last freed coin first, so the order may change; only membership is
  // checked.
  std::set<uint32_t> was;
  for (auto& c : before) was.insert(c.id().index);
  for (auto& c : after) {
    EXPECT_TRUE(was.count(c.id().index)) << "a coin of the previous fill";
    EXPECT_TRUE(c->activeInHierarchy());
  }
}

TEST(TrackSegmentTest, VillagersStayUntilTheRunPasses300) {
  TrackWorld w;
  w.SetTutorial(6);
  auto& tiles = w.BareStreamer();
  auto tmpl = w.StraightTemplate();
  auto villager = w.engine().NewPrototype("Villager");
  tmpl->GetComponent<TrackSegment>()->people = {villager};
  auto spots = tmpl->Find("PeoplePos");
  for (float z : {4.f, 12.f}) {
    auto s = w.engine().NewPrototype("Spot", spots);
    s->SetLocalPosition({1.5f, 0, z});
  }
  auto seg = w.Place(tmpl, {0, 0, 30});
  auto placed = Children(seg->peoplePos);
  ASSERT_EQ(placed.size(), 2u);
  ASSERT_EQ(placed[1]->childCount(), 1u);
  // The spot's local z of 12 plus the segment's 30 gives 42; the villager is a child of the spot.
  EXPECT_EQ(placed[1]->GetChild(0)->position(), eng::Vec3(1.5f, 0, 42));

  w.Play();
  tiles.m_TotalWorldDistance = 300;  // the streamer writes the whole units each frame
  w.Step();
  // The frame adds 1/60, so the whole units are still 300, which is not yet past 300. Starting
  // from 301 the next frame removes the villagers.
  EXPECT_EQ(ItemManager::worldDistance, 300);
  EXPECT_TRUE(seg->peoplePos);
  tiles.m_TotalWorldDistance = 301;
  w.Step();
  EXPECT_FALSE(seg->peoplePos);
  EXPECT_TRUE(seg->isDestroyWarga);
}

}  // namespace
