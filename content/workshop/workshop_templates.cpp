// The workshop's streets and figures, drawn with the game's own meshes.
#include "content/workshop/workshop_templates.h"

#include <string>

#include "content/art/library.h"
#include "content/art/palette.h"
#include "content/track/track_templates.h"
#include "engine/render/render.h"
#include "game/workshop/ground_manager.h"
#include "game/workshop/tiles.h"

namespace content::workshop {

namespace {

namespace pal = art::palette;

eng::ObjectRef Node(const std::string& name, eng::ObjectRef parent, eng::Vec3 local) {
  eng::ObjectRef n = eng::Eng().NewPrototype(name, parent);
  n->SetLocalPosition(local);
  return n;
}

eng::ObjectRef Draw(const std::string& mesh, eng::ObjectRef parent, eng::Vec3 local,
                    float turnY = 0, eng::Vec3 scale = eng::Vec3::One()) {
  eng::ObjectRef o = Node(mesh, parent, local);
  o->SetLocalRotation(eng::Quat::Euler(0, turnY, 0));
  o->SetLocalScale(scale);
  o->AddComponent<eng::Renderer>().mesh = art::GetMesh(mesh);
  return o;
}

// A block of flat colour from the unit cube.
eng::ObjectRef Block(const std::string& name, eng::ObjectRef parent, eng::Vec3 local,
                     eng::Vec3 size, eng::Color color) {
  eng::ObjectRef o = Draw("cube", parent, local, 0, size);
  o->name = name;
  o->GetComponent<eng::Renderer>()->material.color = color;
  return o;
}

// The road mesh is 18 long; x is where the street runs within its template.
void Road(eng::ObjectRef parent, float x, float length) {
  Draw("road", parent, {x, 0, 0}, 0, {1, 1, length / 18.f});
}

void PenjorPair(eng::ObjectRef parent, float x, float z) {
  Draw("penjor", parent, {x - 2.9f, 0, z}, 0);
  Draw("penjor", parent, {x + 2.9f, 0, z}, 180);
}

}  // namespace

Kit BuildKit() {
  Kit kit;
  kit.coin = track::BuildCoin();
  kit.barricade = track::BuildObstacles().front()->gameObject();
  return kit;
}

// The lead-in: bare street with a penjor on the outer side, gone once behind the hero.
eng::ObjectRef BuildLeadInTile() {
  eng::ObjectRef t = eng::Eng().NewPrototype("FirstTile");
  Road(t, 0, kTileLength);
  Draw("penjor", t, {-2.9f, 0, 9}, 0);
  t->AddComponent<game::FirstTiles>();
  return t;
}

// Tiles with a straight path down the middle lane. The same barricade twice: below
// distance 40 a tile draws from all but the last entry and fills one slot fewer.
std::vector<eng::ObjectRef> BuildTiles(const Kit& kit) {
  struct Design {
    const char* name;
    std::vector<float> slots;
    const char* prop;
  };
  const Design designs[] = {
      {"Tile_Penjor", {0.3f, 0.75f}, "penjor"},
      {"Tile_Shrine", {0.5f, 0.9f}, "shrine"},
      {"Tile_Tree", {0.2f, 0.6f}, "tree"},
  };
  std::vector<eng::ObjectRef> out;
  for (const Design& d : designs) {
    eng::ObjectRef t = eng::Eng().NewPrototype(d.name);
    Road(t, 0, kTileLength);
    Draw(d.prop, t, {-3.4f, 0, 6}, 0);  // on the outer side: the median is the pool's
    eng::ObjectRef path = Node("Path", t, {});
    Node("Node0", path, {0, 0, 0});
    Node("Node1", path, {0, 0, kTileLength / 2});
    Node("Node2", path, {0, 0, kTileLength});
    eng::ObjectRef collectibles = Node("Collectibles", t, {});
    auto& tiles = t->AddComponent<game::Tiles>();
    tiles.pathParent = path;
    tiles.collectiblesTransform = collectibles;
    tiles.PowerUp = kit.coin;
    tiles.possibleObstacles = {kit.barricade, kit.barricade};
    tiles.obstaclePositions = d.slots;
    out.push_back(t);
  }
  return out;
}

// Ground chunks stand at x 0 as their streamer lays them; their street and obstacle
// parent stand in their own column.
eng::ObjectRef BuildGroundLeadIn() {
  eng::ObjectRef c = eng::Eng().NewPrototype("GroundLeadIn");
  Road(c, kGroundX, 10);
  auto& g = c->AddComponent<game::Ground>();
  g.ObstacleTransform = Node("Obstacles", c, {kGroundX, 0, 0});
  return c;
}

std::vector<eng::ObjectRef> BuildGroundChunks(const Kit& kit) {
  const std::vector<std::vector<float>> markers = {{5, 12}, {3, 9, 15}, {8},
                                                   {4, 13}, {6, 14},    {2, 10}};
  std::vector<eng::ObjectRef> out;
  for (size_t k = 0; k < markers.size(); ++k) {
    eng::ObjectRef c = eng::Eng().NewPrototype("GroundChunk" + std::to_string(k));
    Road(c, kGroundX, kGroundChunk);
    if (k % 2 == 0) PenjorPair(c, kGroundX, 9);
    auto& g = c->AddComponent<game::Ground>();
    g.ObstacleTransform = Node("Obstacles", c, {kGroundX, 0, 0});
    for (float z : markers[k]) {
      g.Obstacle_Position.push_back(Node("Marker", c, {kGroundX, 0, z}));
      g.Obstacle.push_back(kit.barricade);
    }
    out.push_back(c);
  }
  return out;
}

// Eight units each, placed at x 0: the street in them stands in the row's column.
std::vector<eng::ObjectRef> BuildRowTiles() {
  std::vector<eng::ObjectRef> out;
  for (int k = 0; k < 3; ++k) {
    eng::ObjectRef t = eng::Eng().NewPrototype("RowTile" + std::to_string(k));
    Road(t, kRowX, 8);
    // Slim penjor only on the outer side: the grid stands close beyond.
    if (k > 0) Draw("penjor", t, {kRowX + 2.9f, 0, 2.f * static_cast<float>(k)}, 180);
    out.push_back(t);
  }
  return out;
}

// A paving stone of the grid: 1.3 x 1.9, with a gap to the next.
eng::ObjectRef BuildFloorTile() {
  eng::ObjectRef t = eng::Eng().NewPrototype("FloorTile");
  Block("Stone", t, {0, 0.05f, 0}, {1.3f, 0.1f, 1.9f}, pal::kParas);
  return t;
}

eng::ObjectRef BuildGridObstacle() {
  eng::ObjectRef o = eng::Eng().NewPrototype("GridObstacle");
  Draw("barricade", o, {0, 0.1f, 0}, 0, {0.8f, 0.8f, 0.8f});
  return o;
}

eng::ObjectRef BuildDog() {
  eng::ObjectRef dog = eng::Eng().NewObject("Dog");
  eng::ObjectRef v = eng::Eng().NewObject("Visual", dog);
  v->SetLocalScale({1.6f, 1.6f, 1.6f});  // a little large, to be seen from the camera
  const eng::Color coat = pal::kWhite, shade = pal::kPaleShade;
  Block("Body", v, {0, 0.42f, 0}, {0.32f, 0.28f, 0.7f}, coat);
  Block("Head", v, {0, 0.62f, 0.42f}, {0.26f, 0.24f, 0.26f}, coat);
  Block("Snout", v, {0, 0.56f, 0.6f}, {0.14f, 0.11f, 0.14f}, shade);
  Block("Nose", v, {0, 0.59f, 0.68f}, {0.06f, 0.05f, 0.03f}, pal::kBlack);
  for (float s : {-1.f, 1.f}) {
    Block("Ear", v, {s * 0.08f, 0.8f, 0.4f}, {0.06f, 0.12f, 0.05f}, shade);
    Block("Eye", v, {s * 0.07f, 0.67f, 0.555f}, {0.04f, 0.04f, 0.02f}, pal::kBlack);
    for (float z : {-0.26f, 0.26f})
      Block("Leg", v, {s * 0.1f, 0.14f, z}, {0.08f, 0.28f, 0.08f}, coat);
  }
  Block("Tail", v, {0, 0.62f, -0.38f}, {0.08f, 0.22f, 0.08f}, coat);
  Block("TailTip", v, {0, 0.72f, -0.3f}, {0.08f, 0.08f, 0.14f}, coat);
  return dog;
}

}  // namespace content::workshop
