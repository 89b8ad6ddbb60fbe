// The chunks of the street. A chunk runs
// from local z 0 (the end nearer the hero) to 18; its path runs down the middle lane
// from the near end to the far end, and its villager spots stand in the lanes so
// that the hero can run through them.
#include <string>
#include <vector>

#include "content/art/library.h"
#include "content/track/road_behind.h"
#include "content/track/street.h"
#include "content/track/track_templates.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/track/track_segment.h"

namespace content::track {

namespace {

struct Spot {
  int lane;  // -1 left, 0 middle, 1 right
  float z;
};

struct ChunkDesign {
  const char* name;
  std::vector<float>
      obstacleFractions;        // kept 4+ units apart: about a third of a second at speed 13
  std::vector<Spot> villagers;  // off the obstacle rows
  std::vector<Prop> props;
};

eng::ObjectRef BuildChunk(const ChunkDesign& d, const ChunkKit& kit) {
  auto& e = eng::Eng();
  eng::ObjectRef chunk = e.NewPrototype(d.name);
  Street(chunk, kChunkSize);

  Decorate(chunk, d.props);

  // Three nodes from the near to the far end.
  eng::ObjectRef path = Node("Path", chunk, {});
  Node("Node0", path, {0, 0, 0});
  Node("Node1", path, {0, 0, kChunkSize * 0.5f});
  Node("Node2", path, {0, 0, static_cast<float>(kChunkSize)});

  eng::ObjectRef spots = Node("PeoplePos", chunk, {});
  for (size_t i = 0; i < d.villagers.size(); ++i) {
    std::string n = "Spot" + std::to_string(i);
    eng::ObjectRef s =
        Node(n.c_str(), spots, {d.villagers[i].lane * kLaneOffset, 0, d.villagers[i].z});
    s->SetLocalRotation(eng::Quat::Euler(0, 180, 0));  // facing the hero
  }

  eng::ObjectRef collectibles = Node("CollectibleRoot", chunk, {});

  auto& seg = chunk->AddComponent<game::TrackSegment>();
  seg.pathParent = path;
  seg.peoplePos = spots;
  seg.collectibleTransform = collectibles;
  seg.powerUp = kit.coin;
  seg.people = kit.villagers;
  seg.possibleObstacles = kit.obstacles;
  seg.gong = kit.gongPieces;
  seg.obstaclePositions = d.obstacleFractions;
  seg.laneOffset = kLaneOffset;
  return chunk;
}

ChunkDesign FirstDesign() {
  // The way into the village: gate at the near end, penjor all along, one obstacle
  // far enough out that the first one needs a second of warning.
  ChunkDesign d{"Chunk_Gapura", {0.75f}, {{-1, 7}}, {}};
  SplitGate(d.props, 0.5f);
  PenjorRow(d.props, 3, 17);
  FlagRow(d.props, 5.2f, 17);
  return d;
}

std::vector<ChunkDesign> ListDesigns() {
  std::vector<ChunkDesign> list;
  {
    ChunkDesign d{"Chunk_PenjorRow", {0.25f, 0.75f}, {{1, 9}}, {}};
    PenjorRow(d.props, 0.5f, 17.5f);
    FlagRow(d.props, 2.75f, 17.5f);
    list.push_back(d);
  }
  {
    ChunkDesign d{"Chunk_CandiBentar", {0.15f, 0.5f, 0.85f}, {{-1, 6}, {1, 12}}, {}};
    SplitGate(d.props, 9);
    d.props.push_back({"penjor", -2.9f, 2, 0});
    d.props.push_back({"penjor", 2.9f, 2, 180});
    d.props.push_back({"penjor", -2.9f, 16, 0});
    d.props.push_back({"penjor", 2.9f, 16, 180});
    FlagRow(d.props, 4.5f, 6.f);
    FlagRow(d.props, 13.f, 14.f);
    list.push_back(d);
  }
  {
    ChunkDesign d{"Chunk_Pura", {0.4f, 0.8f}, {{0, 3}, {-1, 11}}, {}};
    d.props.push_back({"shrine", -5.0f, 4, 90});
    d.props.push_back({"shrine", 5.0f, 13, -90});
    Gebogan(d.props, -5.0f, 4);
    Gebogan(d.props, 5.0f, 13);
    FlagRow(d.props, 1.f, 17.f);
    d.props.push_back({"tree", 7.0f, 3, 0});
    d.props.push_back({"tree", -7.0f, 14, 40});
    d.props.push_back({"penjor", -2.9f, 9, 0});
    d.props.push_back({"penjor", 2.9f, 9, 180});
    list.push_back(d);
  }
  {
    ChunkDesign d{"Chunk_Banyan", {0.25f, 0.5f, 0.75f}, {}, {}};
    for (float z : {1.f, 7.f, 13.f}) {
      d.props.push_back({"tree", -4.5f, z, z * 20});
      d.props.push_back({"tree", 4.5f, z + 3, z * 35});
    }
    // Flags between the trees, where their crowns leave room.
    for (float z : {4.f, 10.f, 16.f}) {
      d.props.push_back({"umbul_umbul", -3.6f, z, 0});
      d.props.push_back({"umbul_umbul", 3.6f, z - 3.f, 180});
    }
    list.push_back(d);
  }
  {
    ChunkDesign d{"Chunk_Banjar", {0.6f}, {{-1, 3}, {1, 5}, {0, 15}}, {}};
    SplitGate(d.props, 1);
    d.props.push_back({"shrine", -5.0f, 10, 90});
    Gebogan(d.props, -5.0f, 10);
    PenjorRow(d.props, 6, 15);
    FlagRow(d.props, 8.25f, 17.f);
    list.push_back(d);
  }
  {
    ChunkDesign d{"Chunk_Sawah", {0.35f, 0.7f}, {{1, 16}}, {}};
    d.props.push_back({"penjor", -2.9f, 1, 0});
    d.props.push_back({"penjor", -2.9f, 5.5f, 0});
    d.props.push_back({"penjor", -2.9f, 10, 0});
    d.props.push_back({"tree", 6.0f, 4, 10});
    d.props.push_back({"tree", 8.0f, 12, 70});
    d.props.push_back({"shrine", 4.8f, 16, -90});
    Gebogan(d.props, 4.8f, 16);
    for (float z : {3.25f, 7.75f, 12.25f}) d.props.push_back({"umbul_umbul", -3.9f, z, 0});
    list.push_back(d);
  }
  {
    ChunkDesign d{"Chunk_Odalan", {0.2f, 0.45f, 0.9f}, {{0, 12}}, {}};
    SplitGate(d.props, 14);
    d.props.push_back({"shrine", -5.0f, 6, 90});
    d.props.push_back({"shrine", 5.0f, 6, -90});
    Gebogan(d.props, -5.0f, 6);
    Gebogan(d.props, 5.0f, 6);
    FlagRow(d.props, 1.f, 10.f);
    d.props.push_back({"penjor", -2.9f, 2, 0});
    d.props.push_back({"penjor", 2.9f, 2, 180});
    d.props.push_back({"tree", 7.5f, 11, 15});
    list.push_back(d);
  }
  return list;
}

}  // namespace

eng::ObjectRef BuildFirstChunk(const ChunkKit& kit) { return BuildChunk(FirstDesign(), kit); }

std::vector<eng::ObjectRef> BuildChunkList(const ChunkKit& kit) {
  std::vector<eng::ObjectRef> out;
  for (const ChunkDesign& d : ListDesigns()) out.push_back(BuildChunk(d, kit));
  return out;
}

// Two chunks' worth of street behind the hero at the start, lined with penjor.
eng::ObjectRef BuildRoadBehind() {
  constexpr float kLength = 2.f * kChunkSize;
  eng::ObjectRef tmpl = eng::Eng().NewPrototype("RoadBehind");
  Street(tmpl, kLength);
  std::vector<Prop> props;
  PenjorRow(props, 2.f, kLength - 2.f);
  Decorate(tmpl, props);
  eng::ObjectRef road = eng::Eng().Instantiate(tmpl, {0, 0, -kLength}, eng::Quat::Identity());
  road->AddComponent<RoadBehind>();
  return road;
}

// Ground under the hero that never ends: the chunks' roads are only drawn.
eng::ObjectRef BuildHeroGround() {
  eng::ObjectRef g = eng::Eng().NewObject("HeroGround");
  g->SetPosition({0, -0.5f, 0});
  g->AddComponent<eng::BoxCollider>().size = {6, 1, 8};
  return g;
}

}  // namespace content::track
