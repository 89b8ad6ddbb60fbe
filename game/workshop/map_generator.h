#pragma once
// A small grid of floor tiles with now and then an obstacle on one, built before the
// first frame and built again (without tiles) when the watched object passes behind.
#include "engine/core/engine.h"

namespace game {

class MapGenerator : public eng::Component {
  ENG_COMPONENT(MapGenerator)
 public:
  static constexpr float kColumnX[3] = {-1.4f, 0.f, 1.4f};
  static constexpr float kRowZ[5] = {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f};

  // Set on the scene object.
  eng::ObjectRef parentTransform;  // its z is watched
  eng::ObjectRef tilePrefab;
  eng::ObjectRef obstacle;
  eng::Vec3 mapSize{3, 0, 5};  // x columns (at most 3), z rows (at most 5)

  // State.
  eng::ObjectRef genMap;  // "Generated Map"
  eng::ObjectRef newTile;
  eng::ObjectRef collectiblesObj;          // "Collectibles", at the top of the scene
  eng::ObjectRef m_collectiblesTransform;  // nothing sets it
  int ii = 0, jj = 0;

  void GenerateMap(bool gen);
  void Spawn();
  static eng::Vec3 Coord(int x, int z) { return {static_cast<float>(x), 0, static_cast<float>(z)}; }

  void Start() override;
  void Update() override;

 private:
  struct Grid {
    int columns, rows;   // cells walked
    int wholeX, wholeZ;  // the range of the draws
  };
  Grid Measure();
  void NewCollectibles();
  void DrawObstacle(const Grid& grid, int column, int row);
  bool behind_ = false;  // rebuilt for this pass of the watched object
  bool warnedSize_ = false;
};

}  // namespace game
