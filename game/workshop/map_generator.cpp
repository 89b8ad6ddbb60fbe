#include "game/workshop/map_generator.h"

#include <cmath>

#include "game/workshop/warn_once.h"

namespace game {

namespace {
constexpr float kBehindZ = -20.f;
constexpr int kMaxColumns = 3, kMaxRows = 5;

// Along one side: the cells walked (every whole i below size) and the whole part of
// size that the draws use, both no more than the table holds. Not a number is none.
struct Side {
  int cells = 0, whole = 0;
  bool capped = false;
};
Side SideOf(float size, int table) {
  Side s;
  if (!(size > 0)) return s;
  if (size > static_cast<float>(table)) {
    s.capped = true;
    size = static_cast<float>(table);
  }
  s.cells = static_cast<int>(std::ceil(size));
  s.whole = static_cast<int>(std::floor(size));
  return s;
}
}  // namespace

MapGenerator::Grid MapGenerator::Measure() {
  Side x = SideOf(mapSize.x, kMaxColumns), z = SideOf(mapSize.z, kMaxRows);
  if (x.capped || z.capped)
    WarnOnce(warnedSize_, object().name, ": mapSize (", mapSize.x, ", ", mapSize.z,
             ") beyond the 3 x 5 grid; using what fits");
  return {x.cells, z.cells, x.whole, z.whole};
}

void MapGenerator::Start() { GenerateMap(true); }

void MapGenerator::GenerateMap(bool gen) {
  auto& e = eng::Eng();
  genMap = e.NewObject("Generated Map");
  genMap->SetParent(gameObject(), false);
  NewCollectibles();
  const Grid grid = Measure();
  for (int i = 0; i < grid.columns; ++i) {
    for (int j = 0; j < grid.rows; ++j) {
      ii = i;
      jj = j;
      if (gen) {
        newTile = e.Instantiate(tilePrefab, eng::Vec3::Zero(), eng::Quat::Identity());
        newTile->SetParent(genMap, false);
        newTile->SetLocalPosition({kColumnX[i], 0, kRowZ[j]});
      }
      DrawObstacle(grid, i, j);
    }
  }
}

void MapGenerator::Spawn() {
  NewCollectibles();
  DrawObstacle(Measure(), ii, jj);
}

// The previous "Collectibles" goes: one is made per build and nothing else would
// ever take the old ones away.
void MapGenerator::NewCollectibles() {
  auto& e = eng::Eng();
  e.Destroy(collectiblesObj);
  collectiblesObj = e.NewObject("Collectibles");
  collectiblesObj->SetParent(m_collectiblesTransform, true);
}

// The drawn cell may be this one; then the last tile placed carries an obstacle. On a
// build without tiles that tile belongs to the map on its way out, or is gone already.
void MapGenerator::DrawObstacle(const Grid& grid, int column, int row) {
  const int rx = eng::Rng().Range(0, grid.wholeX);
  const int rz = eng::Rng().Range(0, grid.wholeZ);
  LOG_DEBUG("i: ", rx, " j: ", rz);
  if (rx != column || rz != row || !newTile) return;
  eng::Eng().Instantiate(obstacle, newTile, false);
}

void MapGenerator::Update() {
  if (parentTransform->position().z >= kBehindZ) {
    behind_ = false;
    return;
  }
  if (behind_) return;  // once a pass, not every frame it stays behind
  behind_ = true;
  LOG_DEBUG("destroy");
  eng::Eng().Destroy(genMap);
  GenerateMap(false);
}

}  // namespace game
