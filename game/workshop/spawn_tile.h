#pragma once
// Lays tiles one after another ahead of the player while its row slides backwards.
#include <deque>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class SpawnTile : public eng::Component {
  ENG_COMPONENT(SpawnTile)
 public:
  std::vector<eng::ObjectRef> tilePrefabs;
  float spawnZ = 16;         // where the next tile goes
  float tileLenght = 8;      // along z
  int amnTilesOnScreen = 7;  // laid at start, and the look-ahead in tiles
  float speedTiles = 3;      // the row's backward speed
  eng::ObjectRef playerTransform;

  void Start() override;
  void Update() override;

  size_t tileCount() const { return tiles_.size(); }

 private:
  void Spawn(int unused = -1);
  void DropTilesFarBehind();
  std::deque<eng::ObjectRef> tiles_;  // in the order laid, nearest first
  bool warnedPrefabs_ = false;
  bool warnedLength_ = false;
};

}  // namespace game
