#pragma once
// The earlier streamer with movement, distance and score of its own, and its chunk,
// which places obstacles in the two outer lanes at fixed slots.
#include <vector>

#include "engine/core/engine.h"

namespace game {

class Ground;

class GroundManager : public eng::Component {
  ENG_COMPONENT(GroundManager)
 public:
  static eng::Ref<GroundManager> get;
  static eng::Vec3 moveVector;  // (0, 0, -1)
  static eng::ObjectRef lastChunk;

  // Set on the scene object.
  eng::ObjectRef firstSpawnChunks;     // the lead-in chunk, laid five times
  std::vector<eng::ObjectRef> chunks;  // laid once each after the lead-in, in order
  float chunkSize = 17.82f;

  int m_Multiplier = 0;  // nothing sets it
  float m_Score = 0;
  float m_TotalWorldDistance = 0;
  float m_Speed = 10;

  float score() const { return m_Score; }
  void set_score(float) { m_Score = 0; }
  float worldDistance() const { return m_TotalWorldDistance; }
  void set_worldDistance(float) { m_TotalWorldDistance = 0; }
  float speed() const { return m_Speed; }

  void DisableSpeedTiles();
  void EnableSpeedTiles();
  // Moves a chunk to one chunk length beyond the current far end.
  void DestroyChunk(eng::Ref<Ground> chunk);
  // Wakes every direct child of item; the flag is not read.
  void SetActiveItem(eng::ObjectRef item, bool missile);
  void AddScore(int amount);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

class Ground : public eng::Component {
  ENG_COMPONENT(Ground)
 public:
  eng::ObjectRef ObstacleTransform;
  std::vector<eng::ObjectRef> Obstacle;           // slot i's template
  std::vector<eng::ObjectRef> Obstacle_Position;  // slot i's marker

  void Start() override;
  void Update() override;

 private:
  void PlaceObstacles();
  bool warnedSlots_ = false;
};

}  // namespace game
