#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "game/workshop/map_generator.h"
#include "game/workshop/spawn_tile.h"
#include "tests/game/workshop/builder_fixture.h"

namespace {

using builder_test::BuilderWorld;
using game::MapGenerator;
using game::SpawnTile;
using track_test::Children;

struct Draw {
  int i, j;
};
std::vector<Draw> Draws(BuilderWorld& w) {
  std::vector<Draw> out;
  for (auto& l : w.log().lines()) {
    Draw d{};
    std::string a, b;
    std::istringstream in(l.text);
    if (l.text.rfind("i: ", 0) == 0 && in >> a >> d.i >> b >> d.j) out.push_back(d);
  }
  return out;
}

// A generator standing aside at x 9, watching a marker it can be told to move.
struct GridWorld : BuilderWorld {
  explicit GridWorld(eng::Vec3 size = {3, 0, 5}) {
    auto tile = engine().NewPrototype("FloorTile");
    auto obstacle = engine().NewPrototype("Rock");
    obstacle->SetRotation(eng::Quat::Euler(0, 30, 0));
    watched = engine().NewObject("Watched");
    auto o = engine().NewObject("MapGenerator");
    o->SetPosition({9, 0, 0});
    auto& g = o->AddComponent<MapGenerator>();
    g.parentTransform = watched;
    g.tilePrefab = tile;
    g.obstacle = obstacle;
    g.mapSize = size;
    gen = eng::Ref<MapGenerator>(&g);
    Step();
  }
  size_t Named(const std::string& name) {
    size_t n = 0;
    std::vector<eng::ObjectRef> stack = engine().SceneRoots(false);
    while (!stack.empty()) {
      auto o = stack.back();
      stack.pop_back();
      n += o->name == name;
      for (auto& c : Children(o)) stack.push_back(c);
    }
    return n;
  }
  eng::ObjectRef watched;
  eng::Ref<MapGenerator> gen;
};

// Fifteen tiles on the 3 x 5 grid under "Generated Map", one draw logged per cell, and
// an obstacle (with its template's turn) on exactly the tiles whose draw named them.
TEST(MapGeneratorTest, FifteenTilesAndOneDrawPerCell) {
  int hits = 0;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    GridWorld w;
    w.engine().random.Seed(seed);
    w.log().Clear();
    w.gen->GenerateMap(true);
    auto map = w.gen->genMap;
    EXPECT_EQ(map->parent(), w.gen->gameObject());
    EXPECT_EQ(map->localPosition(), eng::Vec3::Zero());
    auto tiles = Children(map);
    ASSERT_EQ(tiles.size(), 15u);
    auto draws = Draws(w);
    ASSERT_EQ(draws.size(), 15u);
    for (size_t k = 0; k < 15; ++k) {
      const int i = static_cast<int>(k / 5), j = static_cast<int>(k % 5);
      EXPECT_EQ(tiles[k]->position(),
                eng::Vec3(9 + MapGenerator::kColumnX[i], 0, MapGenerator::kRowZ[j]));
      const bool hit = draws[k].i == i && draws[k].j == j;
      ASSERT_EQ(tiles[k]->childCount(), hit ? 1u : 0u) << "cell " << i << "," << j;
      hits += hit;
      if (hit) {
        EXPECT_NEAR(tiles[k]->GetChild(0)->eulerAngles().y, 30, 1e-3);
      }
      EXPECT_TRUE(draws[k].i >= 0 && draws[k].i <= 2 && draws[k].j >= 0 && draws[k].j <= 4);
    }
    EXPECT_EQ(w.gen->collectiblesObj->parent(), nullptr) << "at the top of the scene";
  }
  EXPECT_GT(hits, 0) << "some draw should have named its own cell";
}

TEST(MapGeneratorTest, SizesOutsideTheTableUseWhatFits) {
  struct Case {
    const char* name;
    eng::Vec3 size;
    size_t tiles;
    int maxI, maxJ;
    bool warns;
  };
  const Case cases[] = {
      {"2.5 x 1.5", {2.5f, 0, 1.5f}, 6, 1, 0, false},
      {"beyond the table", {7, 0, 40}, 15, 2, 4, true},
      {"none", {0, 0, 5}, 0, 0, 0, false},
      {"not a number", {NAN, 0, NAN}, 0, 0, 0, false},
      {"endless", {INFINITY, 0, INFINITY}, 15, 2, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridWorld w(c.size);
    EXPECT_EQ(w.gen->genMap->childCount(), c.tiles);
    for (const Draw& d : Draws(w)) {
      EXPECT_LE(d.i, c.maxI);
      EXPECT_LE(d.j, c.maxJ);
    }
    EXPECT_EQ(w.LogLinesWith("beyond the 3 x 5 grid"), c.warns ? 1u : 0u);
  }
}

// Once a pass of the watched object behind z -20: "destroy", the old map and the old
// "Collectibles" go, a new map without tiles comes. On a one-cell map the draw always
// hits, so the obstacle goes onto the tile on its way out and leaves with it.
TEST(MapGeneratorTest, RebuildsOncePerPassWithoutTiles) {
  GridWorld w({1, 0, 1});
  ASSERT_EQ(w.Named("Rock"), 1u);
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    auto oldMap = w.gen->genMap;
    w.watched->SetPosition({0, 0, -21});
    w.Step(20);
    EXPECT_EQ(w.log().Count("destroy"), static_cast<size_t>(pass));
    EXPECT_FALSE(oldMap);
    ASSERT_TRUE(w.gen->genMap);
    EXPECT_EQ(w.gen->genMap->childCount(), 0u);
    EXPECT_EQ(w.Named("Generated Map"), 1u);
    EXPECT_EQ(w.CountRoots("Collectibles"), 1u);
    EXPECT_EQ(w.Named("Rock"), 0u);
    EXPECT_EQ(w.Named("FloorTile"), 0u);
    w.watched->SetPosition({0, 0, 0});
    w.Step();
  }
  EXPECT_EQ(Draws(w).size(), 3u);  // the first build and two rebuilds, one cell each
  w.gen->Spawn();
  w.Step();
  EXPECT_EQ(w.CountRoots("Collectibles"), 1u);
  EXPECT_EQ(Draws(w).size(), 4u);
}

struct RowWorld : BuilderWorld {
  RowWorld() {
    player = engine().NewObject("Hero");
    player->tag = "Player";
    for (const char* n : {"TileA", "TileB"}) prefabs.push_back(engine().NewPrototype(n));
  }
  eng::Ref<SpawnTile> Row(std::vector<eng::ObjectRef> tiles, float length = 8) {
    auto o = engine().NewObject("SpawnTile");
    auto& s = o->AddComponent<SpawnTile>();
    s.tilePrefabs = std::move(tiles);
    s.tileLenght = length;
    return eng::Ref<SpawnTile>(&s);
  }
  eng::ObjectRef player;
  std::vector<eng::ObjectRef> prefabs;
};

// Seven tiles at 16 to 64 on the first frame; the next place, 72, stays beyond the
// look-ahead of a player at 16 or below. A step past it lays one more. The row slides
// back at its own speed whatever the game's state.
TEST(SpawnTileTest, SevenTilesAndTheLookAhead) {
  RowWorld w;
  auto row = w.Row(w.prefabs);
  w.player->SetPosition({0, 0, 16});
  w.Step(1, 0.001f);
  EXPECT_EQ(row->playerTransform, w.player);
  auto tiles = Children(row->gameObject());
  ASSERT_EQ(tiles.size(), 7u);
  std::set<std::string> names;
  for (size_t k = 0; k < 7; ++k) {
    EXPECT_NEAR(tiles[k]->position().z, 16 + 8 * static_cast<float>(k), 0.01f);
    names.insert(tiles[k]->name);
  }
  EXPECT_EQ(row->spawnZ, 72.f);
  w.Step(10, 0.001f);
  EXPECT_EQ(row->object().childCount(), 7u);
  w.player->SetPosition({0, 0, 16.5f});
  w.Step(3, 0.001f);
  EXPECT_EQ(row->object().childCount(), 8u);
  EXPECT_EQ(row->spawnZ, 80.f);

  const float z = row->object().position().z;
  w.Step(60);
  EXPECT_NEAR(row->object().position().z, z - 3, 1e-3);
}

// A player who keeps running: the row keeps up ahead of him and does not grow behind.
TEST(SpawnTileTest, RowStaysBoundedForAPlayerWhoRunsOn) {
  RowWorld w;
  auto row = w.Row(w.prefabs);
  for (int f = 0; f < 60 * 120; ++f) {
    w.player->SetPosition({0, 0, static_cast<float>(f) * 0.2f});
    w.Step();
  }
  EXPECT_GT(row->spawnZ, 1440.f) << "tiles were laid all the way";
  EXPECT_LE(row->tileCount(), 16u);
  EXPECT_LE(row->object().childCount(), 17u);
}

TEST(SpawnTileTest, SetUpSlipsWarnOnceAndLayNothingEndless) {
  RowWorld w;
  auto empty = w.Row({});
  auto flat = w.Row(w.prefabs, 0);
  w.player->SetPosition({0, 0, 500});
  w.Step(30);
  EXPECT_EQ(empty->object().childCount(), 0u);
  EXPECT_EQ(flat->object().childCount(), 7u) << "the first tiles only";
  EXPECT_EQ(w.LogLinesWith("no tilePrefabs set"), 1u);
  EXPECT_EQ(w.LogLinesWith("cannot lay a row"), 1u);
}

}  // namespace
