/*
 * Tests the streamer that lays out the track and counts the run: layout by saved tutorial step,
 * distance, score and speed per frame, the help panel and the boss, and moving passed chunks to
 * the far end. The layout and contiguity tests build the real track; the others use a bare
 * streamer without templates. Tiles_Move::lastChunk and ItemManager::worldDistance are static, so
 * the streamer, the segments and the tests all see the same values. The tutorial step has to be
 * saved before the track is built, and the counters move only while the manager is in play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/track_content.h"
#include "game/core/item_manager.h"
#include "tests/game/track/track_fixture.h"

namespace {

using game::GameState;
using game::ItemManager;
using game::Tiles_Move;
using track_test::TrackWorld;

// The search starts at position 0, so it matches names that begin with the prefix. The values come
// in root order, not sorted by z.
std::vector<float> ChunkZs(TrackWorld& w, const std::string& prefix) {
  std::vector<float> zs;
  for (auto& r : w.engine().SceneRoots(false))
    if (r->name.rfind(prefix, 0) == 0) zs.push_back(r->position().z);
  return zs;
}

// The real track, as the gameplay scene builds it.
eng::ObjectRef BuildRealTrack(TrackWorld& w) {
  // The layout test steps no frame after this, so the whole layout has to stand by the time the
  // scope has ended.
  eng::Engine::BuildScope scope(w.engine());
  return content::BuildTrack();
}

struct LayoutCase {
  const char* name;
  bool hasKey;
  float tutorial;
  bool tutorialGround;
  std::vector<float> firstChunks;
  float listStart;  // z of the first chunk of the list, or NaN for no track
};

TEST(TilesMoveTest, LayoutFollowsTheSavedTutorialStep) {
  // NaN marks the case without a track; it has to be tested with isnan because NaN is unequal even
  // to itself.
  const float none = std::nanf("");
  // Five opening chunks 18 apart end at 72, so the list behind them starts at 72 + 18 = 90.
  const std::vector<float> five = {0, 18, 36, 54, 72};
  const LayoutCase cases[] = {
      {"missing key", false, 0, false, {}, none},
      {"tutorial 0", true, 0, true, {}, 92},
      {"tutorial 5", true, 5, true, {}, 92},
      {"tutorial 6", true, 6, false, five, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackWorld w;
    if (c.hasKey) w.SetTutorial(c.tutorial);
    eng::ObjectRef streamer = BuildRealTrack(w);
    auto& tiles = *streamer->GetComponent<Tiles_Move>();

    EXPECT_EQ(w.CountRoots("TutorialArena"), c.tutorialGround ? 1u : 0u);
    if (c.tutorialGround) {
      EXPECT_EQ(tiles.newGroundTutorial->position(), eng::Vec3(0, 0, 0));
    }
    EXPECT_EQ(ChunkZs(w, "Chunk_Gapura"), c.firstChunks);

    std::vector<float> list;
    for (auto& z : ChunkZs(w, "Chunk_")) list.push_back(z);
    // The opening chunks carry the Chunk_ prefix as well, so one entry for each opening z is taken
    // out. For step 6 this removes 0 to 72 and leaves 90, 108 and so on.
    for (float z : c.firstChunks) list.erase(std::find(list.begin(), list.end(), z));
    if (std::isnan(c.listStart)) {
      EXPECT_TRUE(list.empty());
      EXPECT_FALSE(Tiles_Move::lastChunk);
      continue;
    }
    ASSERT_EQ(list.size(), tiles.chunks.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_FLOAT_EQ(list[i], c.listStart + 18.f * i);
    // The last chunk has to be the farthest one, since a recycled chunk is placed one length
    // beyond it.
    EXPECT_FLOAT_EQ(Tiles_Move::lastChunk->position().z, list.back());
    EXPECT_TRUE(tiles.newGround == Tiles_Move::lastChunk);
  }
}

struct CountCase {
  const char* name;
  GameState state;
  float tutorial;
  bool stopped;  // DisableSpeedTiles
  float startDistance;
  float expectSpeed;
  float expectDistanceGain;  // over one second
  float expectScoreGain;     // over 60 frames
};

TEST(TilesMoveTest, DistanceScoreAndSpeedPerFrame) {
  // One second is 60 frames: 60 * 1/60 adds 1 unit and 60 * 0.25 adds 15 points, whatever the
  // speed. Stopped tiles have speed 0 but go on counting. In the Impact state even a distance of
  // 150 leaves the speed at 10, because the speed-up is applied in play.
  const CountCase cases[] = {
      {"start speed", GameState::Play, 6, false, 0, 10, 1, 15},
      {"past 100", GameState::Play, 6, false, 100.5f, 13, 1, 15},
      {"stopped past 100", GameState::Play, 6, true, 150, 0, 1, 15},
      {"tutorial running", GameState::Play, 5, false, 0, 10, 0, 0},
      {"not playing", GameState::Impact, 6, false, 150, 10, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackWorld w;
    w.SetTutorial(c.tutorial);
    auto& tiles = w.BareStreamer();
    // Written to the field itself, since set_worldDistance ignores its argument and writes 0.
    tiles.m_TotalWorldDistance = c.startDistance;
    if (c.stopped) tiles.DisableSpeedTiles();
    w.manager->set_state(c.state);
    w.Step(60);
    EXPECT_FLOAT_EQ(tiles.speed(), c.expectSpeed);
    EXPECT_NEAR(tiles.worldDistance() - c.startDistance, c.expectDistanceGain, 1e-3);
    EXPECT_FLOAT_EQ(tiles.score(), c.expectScoreGain);
    if (c.expectDistanceGain > 0) {
      // The shared distance is the whole units, rounded down: 100.5 + 1 gives 101.
      EXPECT_EQ(ItemManager::worldDistance, static_cast<int>(std::floor(tiles.worldDistance())));
    }
  }
}

TEST(TilesMoveTest, DistanceIsOneUnitPerSecondWhateverTheFrameRate) {
  TrackWorld w;
  w.SetTutorial(6);
  auto& tiles = w.BareStreamer();
  w.Play();
  w.Step(30, 1.f / 30.f);  // 1 s at 30 fps, speed 10
  EXPECT_NEAR(tiles.worldDistance(), 1.f, 1e-4);
  EXPECT_FLOAT_EQ(tiles.score(), 30 * 0.25f);  // per frame, so the frame rate shows
  // Past 100 the speed becomes 13, yet the distance must still grow by 120 * 1/120 = 1.
  tiles.m_TotalWorldDistance = 200;
  w.Step(120, 1.f / 120.f);  // 1 s at 120 fps, speed 13
  EXPECT_NEAR(tiles.worldDistance(), 201.f, 1e-3);
}

TEST(TilesMoveTest, StunStopsTheWorldAndTheSpeedUpComesBackAfterIt) {
  TrackWorld w;
  w.SetTutorial(6);
  auto& tiles = w.BareStreamer();
  tiles.m_TotalWorldDistance = 120;
  w.Play();
  w.Step();
  EXPECT_FLOAT_EQ(tiles.speed(), 13);
  tiles.DisableSpeedTiles();
  w.Step(5);
  EXPECT_FLOAT_EQ(tiles.speed(), 0);
  tiles.EnableSpeedTiles();
  // Enabling goes back to the start speed at once; the next frame finds the distance above 100 and
  // raises it to 13 again.
  EXPECT_FLOAT_EQ(tiles.speed(), 10);
  w.Step();
  EXPECT_FLOAT_EQ(tiles.speed(), 13);
}

TEST(TilesMoveTest, PropertySettersStartAgainFromZero) {
  TrackWorld w;
  auto& tiles = w.BareStreamer();
  tiles.m_TotalWorldDistance = 42;
  tiles.m_Score = 17;
  // Both arguments are dropped: 99 and 5 leave no trace.
  tiles.set_worldDistance(99);
  tiles.set_score(5);
  EXPECT_EQ(tiles.worldDistance(), 0);
  EXPECT_EQ(tiles.score(), 0);
  tiles.AddScore(50);  // nothing sets the multiplier
  EXPECT_EQ(tiles.score(), 0);
  // Points are multiplied before they are added: 50 * 0 gave 0 above, 3 * 2 gives 6 here.
  tiles.m_Multiplier = 2;
  tiles.AddScore(3);
  EXPECT_EQ(tiles.score(), 6);
}

TEST(TilesMoveTest, HelpPanelOnceAt310ThenBossOnceAbove315) {
  TrackWorld w;
  w.SetTutorial(6);
  auto& ui = w.Interface();
  auto& tiles = w.BareStreamer();
  auto boss = w.engine().NewPrototype("BossTemplate");
  boss->tag = "Enemy";
  boss->SetPosition({0, 0, 40});
  tiles.celuluk = boss;
  tiles.m_TotalWorldDistance = 309.99f;
  w.Play();

  w.Step();  // reaches 310.006
  EXPECT_TRUE(tiles.bantuanPanel);
  EXPECT_TRUE(ui.InfoPanel->activeSelf());
  EXPECT_TRUE(ui.infoBantuanPanel->activeSelf());
  EXPECT_EQ(w.manager->state(), GameState::Pause);
  // The open panel pauses the game, so 30 more frames must leave the distance exactly equal.
  float paused = tiles.worldDistance();
  w.Step(30);
  EXPECT_EQ(tiles.worldDistance(), paused);

  ui.ClosePanelInfo();
  EXPECT_FALSE(ui.InfoPanel->activeSelf());
  // Closing the panel resumes play. 310.006 + 4.9 stays under 315, and the 0.2 s further down
  // takes it to about 315.1.
  w.StepSeconds(4.9f);  // 314.9: not yet
  EXPECT_EQ(w.CountRoots("Celuluk"), 0u);
  EXPECT_FALSE(Tiles_Move::isSpawnCeluluk);
  EXPECT_FALSE(ui.InfoPanel->activeSelf()) << "the help panel opens only once";

  w.StepSeconds(0.2f);
  ASSERT_EQ(w.CountRoots("Celuluk"), 1u);
  EXPECT_TRUE(Tiles_Move::isSpawnCeluluk);
  auto holder = w.engine().Find("Celuluk");
  ASSERT_EQ(holder->childCount(), 1u);
  // The boss hangs under a holder at the origin, so it keeps the world position and tag of its
  // template.
  EXPECT_EQ(holder->position(), eng::Vec3(0, 0, 0));
  EXPECT_EQ(holder->GetChild(0)->position(), eng::Vec3(0, 0, 40));
  EXPECT_EQ(holder->GetChild(0)->tag, "Enemy");

  // With the boss out the distance stands still, while the score still gains 60 * 0.25 = 15.
  float distance = tiles.worldDistance();
  int whole = ItemManager::worldDistance;
  float score = tiles.score();
  w.Step(60);
  EXPECT_EQ(w.CountRoots("Celuluk"), 1u);
  EXPECT_EQ(tiles.worldDistance(), distance);
  EXPECT_EQ(ItemManager::worldDistance, whole);
  EXPECT_FLOAT_EQ(tiles.score() - score, 15);
}

TEST(TilesMoveTest, RecycledChunkGoesExactlyOneChunkBeyondTheFarEnd) {
  TrackWorld w;
  auto& tiles = w.BareStreamer();
  auto tmpl = w.StraightTemplate();
  auto far = w.Place(tmpl, {0.25f, 0, 37.3f});
  auto passed = w.Place(tmpl, {0, 0, -20.5f});
  Tiles_Move::lastChunk = far->gameObject();
  // Recycling must read where the last chunk is now, not where it was placed: 31.7 + 18 = 49.7,
  // not 37.3 + 18 = 55.3. The x of 0.25 is taken over as well.
  far->gameObject()->SetPosition({0.25f, 0, 31.7f});  // the far end moved on since

  // Despite its name the call keeps the chunk: it moves it to the far end and makes it the new
  // lastChunk.
  tiles.DestroyChunk(passed);
  EXPECT_TRUE(Tiles_Move::lastChunk == passed->gameObject());
  EXPECT_EQ(passed->gameObject()->position(), eng::Vec3(0.25f, 0, 31.7f + 18));
}

// The streamer and the segments together, many recycles in: the chunks still lie end
// to end, exactly one chunk apart.
TEST(TilesMoveTest, TrackStaysContiguousThroughRecycling) {
  TrackWorld w;
  w.SetTutorial(6);
  BuildRealTrack(w);
  w.Play();
  // The counted distance grows by only 1 a second, so it ends near 40 and the speed stays at 10
  // throughout.
  w.StepSeconds(40);  // about 400 units: every chunk recycled at least once
  auto zs = ChunkZs(w, "Chunk_");
  std::sort(zs.begin(), zs.end());
  ASSERT_EQ(zs.size(), 12u);
  // A chunk is recycled once it is past about -20; the half unit leaves room for the part of a
  // frame it may overshoot.
  EXPECT_GE(zs.front(), -20.5f);
  for (size_t i = 1; i < zs.size(); ++i) EXPECT_NEAR(zs[i] - zs[i - 1], 18.f, 2e-3) << i;
  EXPECT_NEAR(Tiles_Move::lastChunk->position().z, zs.back(), 1e-4);
}

}  // namespace
