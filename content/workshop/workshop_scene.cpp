// Build index 5, outside the game's table: every earlier track builder at work at
// once, each in its own column, with the frame rate in the corner.
#include "content/art/library.h"
#include "content/art/palette.h"
#include "content/workshop/workshop.h"
#include "content/workshop/workshop_loop.h"
#include "content/workshop/workshop_templates.h"
#include "engine/render/render.h"
#include "engine/ui/build.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/track/tiles_move.h"
#include "game/workshop/dog.h"
#include "game/workshop/ground_manager.h"
#include "game/workshop/map_generator.h"
#include "game/workshop/object_pooler.h"
#include "game/workshop/show_fps.h"
#include "game/workshop/spawn_tile.h"
#include "game/workshop/tiles.h"

namespace content::workshop {

namespace {

constexpr int kLeadIns = 3;
constexpr int kTiles = 5;

// The main streamer is here for the speed the tiles ride on. It lays a track of its
// own only on a profile that has been through the menus; empty markers then.
void BuildStreamer() {
  auto& e = eng::Eng();
  eng::ObjectRef nothing = e.NewPrototype("Unused");
  auto& s = e.NewObject("Tiles_Move")->AddComponent<game::Tiles_Move>();
  s.tutorialGround = nothing;
  s.firstSpawnChunks = nothing;
  s.chunks = {nothing};
  s.celuluk = nothing;
}

std::vector<eng::Ref<game::Tiles>> BuildTilesStreet(const Kit& kit) {
  auto& e = eng::Eng();
  eng::ObjectRef lead = BuildLeadInTile();
  float z = 0;
  for (int i = 0; i < kLeadIns; ++i, z += kTileLength)
    e.Instantiate(lead, {kTilesX, 0, z}, eng::Quat::Identity());
  std::vector<eng::ObjectRef> designs = BuildTiles(kit);
  std::vector<eng::Ref<game::Tiles>> street;
  for (int i = 0; i < kTiles; ++i, z += kTileLength) {
    eng::ObjectRef t = e.Instantiate(designs[static_cast<size_t>(i) % designs.size()],
                                     {kTilesX, 0, z}, eng::Quat::Identity());
    street.push_back(t->GetComponent<game::Tiles>());
  }
  return street;
}

void BuildGroundStreet(const Kit& kit) {
  auto& gm = eng::Eng().NewObject("GroundManager")->AddComponent<game::GroundManager>();
  gm.firstSpawnChunks = BuildGroundLeadIn();
  gm.chunks = BuildGroundChunks(kit);
  gm.chunkSize = kGroundChunk;
}

void BuildGrid(eng::ObjectRef watched) {
  auto o = eng::Eng().NewObject("MapGenerator");
  o->SetPosition({kGridX, 0, 14});
  auto& g = o->AddComponent<game::MapGenerator>();
  g.parentTransform = watched;
  g.tilePrefab = BuildFloorTile();
  g.obstacle = BuildGridObstacle();
  g.mapSize = {3, 0, 5};
}

void BuildRow() {
  auto& row = eng::Eng().NewObject("SpawnTile")->AddComponent<game::SpawnTile>();
  row.tilePrefabs = BuildRowTiles();
}

void BuildPools(const Kit& kit) {
  auto& e = eng::Eng();
  auto& pool = e.NewObject("ObjectPooler")->AddComponent<game::ObjectPooler>();
  pool.itemsToPool = {{8, kit.coin, true}};
  auto& spares = e.NewObject("ObstacleManager")->AddComponent<game::ObstacleManager>();
  spares.obstacle = {{kit.barricade}};
}

// Barong stands where the hero stands; the tile row looks ahead of him.
void BuildStandIn() {
  auto& e = eng::Eng();
  eng::ObjectRef hero = e.NewObject("Barong");
  hero->tag = game::tags::kPlayer;
  hero->SetPosition({kTilesX, 0, 0});
  e.NewObject("Visual", hero)->AddComponent<eng::Renderer>().mesh = art::GetMesh("barong");
}

// High above the middle, looking down the four columns.
void BuildCamera() {
  auto cam = eng::Eng().NewObject("Main Camera");
  cam->SetPosition({0, 22, -16});
  cam->SetEulerAngles({40, 0, 0});
  auto& c = cam->AddComponent<eng::Camera>();
  c.fieldOfView = 72;
  c.farClipPlane = 220;
  c.clearColor = eng::Color::RGBA8(247, 205, 150);
}

// Fields under every street, reaching beyond the far ends.
void BuildFields() {
  auto f = eng::Eng().NewObject("Fields");
  f->SetPosition({0, -0.03f, -30});
  f->SetLocalScale({1, 1, 12});
  f->AddComponent<eng::Renderer>().mesh = art::GetMesh("ground");
}

void BuildCaption() {
  eng::ObjectRef canvas = eng::ui::MakeCanvas("Canvas");
  eng::ui::MakeLabel(canvas, "WorkshopTitle", eng::ui::Box({0.5f, 1}, {900, 80}, {0, -70}),
                     "Bengkel lintasan lama", 52, art::palette::kDeepRed);
  eng::ui::MakeLabel(canvas, "WorkshopColumns", eng::ui::Box({0.5f, 0}, {1040, 60}, {0, 170}),
                     "GroundManager  |  Tiles  |  SpawnTile  |  MapGenerator", 30,
                     art::palette::kWhite);
}

}  // namespace

// Bottom centre, on a dark backdrop: clear of the buttons and bars the scenes put in
// the corners and along the top, readable over sky and street alike, and letting
// clicks through.
eng::ObjectRef BuildFpsOverlay() {
  eng::ObjectRef canvas = eng::ui::MakeCanvas("FpsCanvas", {1080, 1920}, 0.5f, 100);
  eng::ObjectRef back =
      eng::ui::MakeImage(canvas, "FpsBack", eng::ui::Box({0.5f, 0}, {150, 64}, {0, 70}),
                         {0, 0, 0, 0.45f})
          ->gameObject();
  back->GetComponent<eng::Image>()->raycastTarget = false;
  auto label = eng::ui::MakeLabel(back, "fpsText", eng::ui::Fill(), "", 44, art::palette::kYellow);
  canvas->AddComponent<game::showFPS>().fpsText = label;
  return canvas;
}

eng::SceneDef WorkshopScene() {
  eng::SceneDef def;
  def.name = "Workshop";
  def.build = [] {
    auto& e = eng::Eng();
    e.NewObject("GameManager")->AddComponent<game::GameManager>();
    BuildStreamer();
    Kit kit = BuildKit();
    BuildFields();
    std::vector<eng::Ref<game::Tiles>> street = BuildTilesStreet(kit);
    BuildGroundStreet(kit);
    BuildRow();
    BuildPools(kit);
    BuildStandIn();
    eng::ObjectRef dog = BuildDog();
    dog->SetPosition({0, 0, 40});
    dog->SetRotation(eng::Quat::Euler(0, 180, 0));  // running at the hero
    dog->AddComponent<game::Dog>().speed = 4;
    BuildGrid(dog);
    BuildCamera();
    BuildCaption();
    BuildFpsOverlay();

    auto& loop = e.NewObject("WorkshopLoop")->AddComponent<WorkshopLoop>();
    loop.tiles = street;
    loop.dog = dog;
    loop.tileLength = kTileLength;
  };
  return def;
}

}  // namespace content::workshop
