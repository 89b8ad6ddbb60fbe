// The track as the level designer set it up: what the components expect of their
// templates, and the shapes the hero meets.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/track/track_templates.h"
#include "content/track_content.h"
#include "game/track/people.h"
#include "tests/game/track/track_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using game::TrackSegment;
using track_test::Children;
using track_test::TrackWorld;

// The streamer comes from content::BuildTrack itself, so the tests below check the real templates.
// The scope stays open until the return, around the whole build.
game::Tiles_Move& RealStreamer(TrackWorld& w) {
  eng::Engine::BuildScope scope(w.engine());
  return *content::BuildTrack()->GetComponent<game::Tiles_Move>();
}

TEST(TrackContentTest, ChunkTemplatesFitTheStreamer) {
  TrackWorld w;
  auto& tiles = RealStreamer(w);
  std::vector<eng::ObjectRef> all = tiles.chunks;
  // The opening chunk is held apart from the list but must meet the same rules.
  all.insert(all.begin(), tiles.firstSpawnChunks);
  EXPECT_GE(tiles.chunks.size(), 6u);
  std::set<std::string> names;
  for (auto& chunk : all) {
    SCOPED_TRACE(chunk->name);
    names.insert(chunk->name);
    auto& seg = *chunk->GetComponent<TrackSegment>();
    auto nodes = Children(seg.pathParent);
    ASSERT_GE(nodes.size(), 2u);
    // A path from z 0 to exactly chunkSize lets the next chunk begin where this one ends, and
    // rising z keeps it from turning back.
    EXPECT_EQ(nodes.front()->localPosition(), eng::Vec3(0, 0, 0));
    EXPECT_EQ(nodes.back()->localPosition(), eng::Vec3(0, 0, tiles.chunkSize));
    for (size_t i = 1; i < nodes.size(); ++i)
      EXPECT_GT(nodes[i]->localPosition().z, nodes[i - 1]->localPosition().z);
    EXPECT_GE(seg.gong.size(), 6u);
    EXPECT_EQ(seg.possibleObstacles.size(), 5u);
    EXPECT_FALSE(seg.obstaclePositions.empty());
    // Fractions of the chunk's length: with a chunkSize of 18, 0.5 means a row at z 9, and the
    // check below then keeps villagers out of the stretch between z 7 and 11.
    for (float t : seg.obstaclePositions) EXPECT_TRUE(t >= 0 && t <= 1);
    EXPECT_FALSE(seg.people.empty());
    for (auto& spot : Children(seg.peoplePos)) {
      float x = spot->localPosition().x;
      EXPECT_TRUE(x == -1.5f || x == 0 || x == 1.5f) << "villagers stand in a lane";
      for (float t : seg.obstaclePositions)
        EXPECT_GE(std::fabs(spot->localPosition().z - t * tiles.chunkSize), 2.f)
            << "clear of the obstacle rows";
    }
  }
  // The set drops repeated names, so the counts agree only when no two are alike.
  EXPECT_EQ(names.size(), all.size()) << "every chunk is its own";
}

// The fog is worked out at a mesh's corners, so a road or verge stretched much longer than a
// chunk washes out the street at the hero's feet (it did at the end of the tutorial arena):
// every street is laid in pieces of about a chunk, end to end from its start.
TEST(TrackContentTest, StreetsAreLaidInPiecesAboutAChunkLong) {
  TrackWorld w;
  eng::Engine::BuildScope scope(w.engine());
  const struct {
    const char* what;
    eng::ObjectRef street;
    float length;
  } cases[] = {{"tutorial arena", content::track::BuildTutorialArena(), 224},
               {"road behind", content::track::BuildRoadBehind(), 2 * content::track::kChunkSize}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* piece : {"Road", "Ground"}) {
      float laid = 0;
      for (const eng::ObjectRef& o : Children(c.street)) {
        if (o->name != piece) continue;
        EXPECT_NEAR(o->localPosition().z, laid, 1e-3) << piece << " end to end";
        const float length = o->localScale().z * content::track::kChunkSize;
        EXPECT_LE(length, 1.5f * content::track::kChunkSize) << piece;
        laid += length;
      }
      EXPECT_NEAR(laid, c.length, 1e-3) << piece << " covers the street";
    }
  }
}

TEST(TrackContentTest, ObstacleKindsEasiestFirst) {
  TrackWorld w;
  auto& tiles = RealStreamer(w);
  auto kinds = tiles.chunks[0]->GetComponent<TrackSegment>()->possibleObstacles;
  // The volume test below picks the kinds by these same indexes. AllLaneObstacle stands twice: 1
  // is the low wall, 3 the high gate.
  const std::vector<std::string> expected = {"SimpleBarricade", "AllLaneObstacle", "Missile",
                                             "AllLaneObstacle", "Bullet"};
  ASSERT_EQ(kinds.size(), expected.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kinds[i]->TypeName(), expected[i]);
    auto o = kinds[i]->gameObject();
    EXPECT_EQ(o->layer, 10);
    EXPECT_TRUE(o->GetComponent<eng::AudioSource>());
    EXPECT_TRUE(kinds[i]->impactedSound);
  }
  // The missile and the bullet: whichever cast succeeds supplies the animator. The type counts
  // too, since a Death parameter that is not a trigger does not pass.
  for (size_t i : {2u, 4u}) {
    auto* m = dynamic_cast<game::Missile*>(kinds[i].get());
    auto* b = dynamic_cast<game::Bullet*>(kinds[i].get());
    auto anim = m ? m->animator : b->animator;
    ASSERT_TRUE(anim);
    bool hasDeath = false;
    for (auto& p : anim->controller->params)
      hasDeath |= p.name == "Death" && p.type == eng::AnimParam::Type::Trigger;
    EXPECT_TRUE(hasDeath);
  }
}

// The volumes against the hero's capsule in its three poses (world values from the
// shared layout): feet at y 0, standing top 1.8, sliding top 0.45, jump peak feet 1.2,
// radius 0.45, lanes 1.5 apart.
TEST(TrackContentTest, ObstacleVolumesMatchWhatTheHeroMustDo) {
  TrackWorld w;
  auto& tiles = RealStreamer(w);
  auto kinds = tiles.chunks[0]->GetComponent<TrackSegment>()->possibleObstacles;
  auto place = [&](size_t i) {
    return w.engine().Instantiate(kinds[i]->gameObject(), {0, 0, 0}, {});
  };
  // Only a trigger on the root object itself counts; those on children are passed over.
  auto trigger = [](eng::ObjectRef o) {
    for (auto& c : o->GetComponentsInChildren<eng::Collider>())
      if (c->isTrigger && c->gameObject() == o) return c->bounds();
    return eng::Bounds{};
  };
  struct Case {
    size_t kind;
    bool hitsStanding, hitsSliding, clearedByJumpPeak;
  };
  const Case cases[] = {
      {0, true, true, false},   // barricade: change lanes
      {1, true, true, true},    // low wall: jump
      {2, true, true, true},    // missile: jump
      {3, true, false, false},  // high gate: slide
      {4, true, false, false},  // bullet: slide
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kinds[c.kind]->gameObject()->name);
    eng::Bounds b = trigger(place(c.kind));
    EXPECT_LT(b.min.x, 0.45f);
    EXPECT_GT(b.max.x, -0.45f);
    // Two ranges overlap when each begins below the other's end. A gate from y 0.6 to 2 would hit
    // the standing hero (0.6 < 1.8), miss the sliding one (0.6 is not below 0.45) and be too high
    // to jump (2 is not below 1.2).
    EXPECT_EQ(b.min.y < 1.8f && b.max.y > 0, c.hitsStanding);
    EXPECT_EQ(b.min.y < 0.45f && b.max.y > 0, c.hitsSliding);
    EXPECT_EQ(b.max.y < 1.2f, c.clearedByJumpPeak);
  }
  // The barricade's solid side plates: they stop a lane change into it, and leave a
  // hero standing in the next lane alone.
  auto barricade = place(0);
  int plates = 0;
  for (auto& c : barricade->GetComponentsInChildren<eng::Collider>()) {
    if (c->isTrigger) continue;
    ++plates;
    eng::Bounds b = c->bounds();
    // A hero in the next lane reaches in to 1.5 - 0.45 = 1.05, and one in the barricade's own lane
    // out to 0.45, so each plate has to fit between 0.45 and 1.05 on its side.
    EXPECT_LT(std::fabs(b.max.x), 1.5f - 0.45f);
    EXPECT_LT(std::fabs(b.min.x), 1.5f - 0.45f);
    EXPECT_GT(std::min(std::fabs(b.min.x), std::fabs(b.max.x)), 0.45f) << "not in its own lane";
  }
  EXPECT_EQ(plates, 2);
}

TEST(TrackContentTest, PickupTemplates) {
  TrackWorld w;
  auto& tiles = RealStreamer(w);
  auto& seg = *tiles.chunks[0]->GetComponent<TrackSegment>();
  EXPECT_EQ(seg.powerUp->layer, 9);
  EXPECT_EQ(seg.powerUp->tag, "Collectibles");
  EXPECT_TRUE(seg.powerUp->GetComponent<game::PowerUp>());
  EXPECT_TRUE(seg.powerUp->GetComponent<game::Coin>());
  const char* names[] = {"Gong Ageng", "Kempur", "Kemong",   "Reyong",
                         "Trompong",   "Gangsa", "Ceng-ceng"};
  ASSERT_EQ(seg.gong.size(), 7u);
  // Name and picture are tied to the position in the list: entry 0 is Gong Ageng with sprite
  // gong_0, entry 6 Ceng-ceng with gong_6.
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seg.gong[i]->layer, 8);
    auto* g = track_test::GongOf(seg.gong[i]);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->objectName, names[i]);
    EXPECT_GT(g->objectKeterangan.size(), 40u);
    ASSERT_TRUE(g->objectSprite);
    EXPECT_EQ(g->objectSprite->name, "gong_" + std::to_string(i));
  }
  for (auto& v : seg.people) {
    auto p = v->GetComponent<game::People>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->peopleRenderer && p->particlePeople_magic && p->particlePeople_save);
    EXPECT_TRUE(v->GetComponent<eng::Animator>());
  }
}

// The laid-out track as the simulator dumps it.
TEST(TrackContentTest, SimulatorDumpShowsTheNormalLayout) {
  testing_support::TempDir temp("barong-track-dump");
  const std::string& dir = temp.path();
  std::string file = temp.File("scene.json");
  std::string cmd = std::string(BARONG_SIM_PATH) +
                    " --scene 3 --pref tutorial=6 --frames 1 --prefs-dir " + dir +
                    " --dump-scene " + file + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(file);
  auto dump = nlohmann::json::parse(in);
  std::vector<float> zs;
  for (auto& o : dump["objects"]) {
    std::string name = o["name"];
    // rfind with position 0 can match only at the start, so this keeps names that begin with
    // Chunk_.
    if (name.rfind("Chunk_", 0) != 0) continue;
    zs.push_back(o["pos"][2]);
    bool root = false, obstacles = false, collectibles = false;
    for (auto& c : o["children"]) {
      if (c["name"] != "ObjectRoot") continue;
      root = true;
      for (auto& g : c["children"]) {
        obstacles |= g["name"] == "Obstacles";
        collectibles |= g["name"] == "Collectibles";
      }
    }
    EXPECT_TRUE(root && obstacles && collectibles) << name;
  }
  // Five chunks at 0 to 72 and seven at 90 to 198, evenly 18 apart. The vectors are compared in
  // order, so the dump must list the chunks from near to far.
  std::vector<float> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(18.f * i);
  for (int i = 0; i < 7; ++i) expected.push_back(90 + 18.f * i);
  EXPECT_EQ(zs, expected);
}

}  // namespace

namespace {

// The track's villagers as drawn: every part takes the body's grey or white, the struck
// hunch over, and the saved stand up and throw their arms up.
TEST(TrackContentTest, VillagersHunchWhileStruckAndCheerWhenSaved) {
  TrackWorld w;
  auto& tiles = RealStreamer(w);
  auto& seg = *tiles.chunks.front()->GetComponent<TrackSegment>();
  ASSERT_FALSE(seg.people.empty());
  eng::ObjectRef v = w.engine().Instantiate(seg.people.front());
  // The figure's parts, under its visual (the shadow on the road beside it is no part).
  auto parts = v->GetChild(0)->GetComponentsInChildren<eng::Renderer>();
  ASSERT_EQ(v->GetChild(0)->name, "Visual");
  ASSERT_EQ(parts.size(), 4u);
  auto part = [&](const char* name) {
    eng::ObjectRef o;
    for (auto& r : parts)
      if (r->object().name == name) o = r->gameObject();
    return o;
  };
  auto colours = [&](eng::Color want) {
    for (auto& r : parts) EXPECT_EQ(r->material.color, want) << r->object().name;
  };
  w.Step(30);
  colours(game::People::kStruck);
  const eng::Vec3 upper = part("Upper")->up();
  EXPECT_GT(upper.z * upper.z, 0.2f) << "the struck bend over";

  v->GetComponent<game::People>()->OnTriggerEnter(w.Toucher("Player"));
  w.Step(9);  // 0.15 s: the top of a hop
  colours(game::People::kSaved);
  EXPECT_GT(part("Upper")->up().y, 0.98f) << "the saved stand upright";
  for (const char* arm : {"ArmLeft", "ArmRight"})
    EXPECT_LT(part(arm)->up().y, -0.5f) << arm << " thrown up";
  EXPECT_GT(part("Lower")->localPosition().y, 0.08f) << "a hop";
}

}  // namespace
