#pragma once
// The workshop's templates. Four streets run side by side along z, each builder in
// its own column; builders that place at x 0 by design get templates whose content
// stands in their column.
#include <vector>

#include "engine/core/engine.h"

namespace content::workshop {

constexpr float kGroundX = -9;  // GroundManager and its Ground chunks
constexpr float kTilesX = -3;   // the Tiles street behind its FirstTiles lead-in
constexpr float kRowX = 3;      // the SpawnTile row
constexpr float kGridX = 8;     // the MapGenerator grid
// The ObjectPooler's lines and the dog keep to x 0, between the middle streets.

constexpr float kTileLength = 18;
constexpr float kGroundChunk = 17.82f;

struct Kit {
  eng::ObjectRef coin;
  eng::ObjectRef barricade;  // on the obstacle layer, with its volume
};
Kit BuildKit();

eng::ObjectRef BuildLeadInTile();
std::vector<eng::ObjectRef> BuildTiles(const Kit& kit);
eng::ObjectRef BuildGroundLeadIn();
std::vector<eng::ObjectRef> BuildGroundChunks(const Kit& kit);
std::vector<eng::ObjectRef> BuildRowTiles();
eng::ObjectRef BuildFloorTile();
eng::ObjectRef BuildGridObstacle();
eng::ObjectRef BuildDog();  // a scene object: a Kintamani dog, white with a curled tail

}  // namespace content::workshop
