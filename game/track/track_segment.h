#pragma once
// One chunk of track: its centre line as a polyline of path nodes, and the content it
// fills itself with (obstacles, a trail of coins with now and then a gong piece,
// villagers). It moves towards the hero and hands itself back to the streamer once
// it has passed 20 units behind him.
#include <vector>

#include "engine/core/engine.h"

namespace game {

class Obstacle;

class TrackSegment : public eng::Component {
  ENG_COMPONENT(TrackSegment)
 public:
  static eng::Ref<TrackSegment> s_Instance;  // the segment created last
  static constexpr int k_StartingCoinPoolSize = 10;

  // Set on the chunk template.
  eng::ObjectRef pathParent;                          // children, in order, are the path nodes
  eng::ObjectRef peoplePos;                           // children are the villager spots
  eng::ObjectRef collectibleTransform;                // only Cleanup reads it
  eng::ObjectRef powerUp;                             // the coin template
  std::vector<eng::ObjectRef> people;                 // villager templates
  std::vector<eng::Ref<Obstacle>> possibleObstacles;  // easiest first
  std::vector<eng::ObjectRef> gong;                   // gong piece templates, at least 6
  std::vector<float> obstaclePositions;               // fractions of the path
  float laneOffset = 1.5f;

  // State.
  float m_WorldLength = 0;
  eng::ObjectRef objectRoot;
  eng::ObjectRef newObstacle;
  eng::ObjectRef newCollectibles;
  float tutorialIndex = 0;
  bool isDestroyWarga = false;

  float worldLength() const { return m_WorldLength; }

  // Position and rotation at fraction t of the path (clamped to [0, 1]).
  void GetPointAt(float t, eng::Vec3& pos, eng::Quat& rot) const;
  void GetPointAtInWorldUnit(float wt, eng::Vec3& pos, eng::Quat& rot) const;

  void SpawnObstacle();
  void SpawnCoinAndPowerup();
  void Cleanup();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ComputeWorldLength();
  void SpawnPeople();
  void ClearContent();
  bool filled_ = false;
};

}  // namespace game
