#pragma once
// The earlier tile track: a tile that rides the main streamer's movement and fills
// itself, from its own path, with obstacles in lanes and lines of collectibles; and a
// bare lead-in tile that rides along and goes once it is behind the hero.
#include <vector>

#include "engine/core/engine.h"

namespace game {

class Tiles : public eng::Component {
  ENG_COMPONENT(Tiles)
 public:
  static constexpr int k_MinObstacleCount = 1;
  static constexpr int k_LeftMostLaneIndex = -1;
  static constexpr int k_RightMostLaneIndex = 1;
  static constexpr float laneOffset = 1.5f;

  // Set on the tile template.
  eng::ObjectRef pathParent;                      // children, in order, are the path nodes
  eng::ObjectRef collectiblesTransform;           // where the collectibles hang
  eng::ObjectRef PowerUp;                         // the collectible template
  std::vector<float> obstaclePositions;           // path fraction of each obstacle slot
  std::vector<eng::ObjectRef> possibleObstacles;  // templates, on the obstacle layer

  // State.
  eng::ObjectRef m_obstacle;  // "Obstacle", made by each fill
  eng::ObjectRef ObstacleTransform;
  int k_MaxObstacleCount = 2;  // reset by each slot
  float m_WorldLength = 0;
  std::vector<eng::ObjectRef> m_FreeInstances;  // spare collectibles, used as a stack

  float worldLength() const { return m_WorldLength; }

  void GetPointAt(float t, eng::Vec3& pos, eng::Quat& rot) const;
  void GetPointAtInWorldUnit(float wt, eng::Vec3& pos, eng::Quat& rot) const;

  void SpawnObstacle();
  void Spawnn(eng::ObjectRef obstacle, float t);
  void SpawnCoinAndPowerup();
  eng::ObjectRef Get(eng::Vec3 position, eng::Quat rotation);
  eng::ObjectRef Get();

  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ClearFill();
  bool PathUsable();
  std::vector<eng::ObjectRef> placed_;  // this fill's collectibles, handed back on refill
  bool behind_ = false;                 // refilled for this pass behind the hero
  bool warnedSlots_ = false;
  bool warnedLength_ = false;
  bool warnedPlaces_ = false;
};

class FirstTiles : public eng::Component {
  ENG_COMPONENT(FirstTiles)
 public:
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace game
