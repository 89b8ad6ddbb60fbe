#pragma once
// The track streamer: the hero stands still and the world runs towards him. Lays out
// the chunks, owns the world speed, counts distance and score, recycles chunks that
// passed behind the hero, asks for help near the end of the run and brings the boss.
//
// Speed writers: during the boss fight both this streamer (13 past distance 100) and
// the boss (10, EnableSpeedTiles) write m_Speed every frame. The order is fixed by
// creation order: the streamer is built with the scene and the boss is copied in much
// later, so every frame the streamer writes first and the boss second. Whatever runs
// between the two (the track segments, created right after the streamer) moves at
// the streamer's value; everything after the boss's update (routines, late updates,
// the HUD, the next physics steps) reads the boss's value.
#include <vector>

#include "engine/core/engine.h"

namespace game {

class TrackSegment;

class Tiles_Move : public eng::Component {
  ENG_COMPONENT(Tiles_Move)
 public:
  static eng::Ref<Tiles_Move> get;
  static eng::Vec3 moveVector;  // (0, 0, -1): towards the hero
  static eng::ObjectRef lastChunk;
  static bool isSpawnCeluluk;
  // Past this running distance the world runs at the faster speed.
  static constexpr float kFastFrom = 100;
  static constexpr float kFastSpeed = 13;

  // Set on the scene object.
  eng::ObjectRef tutorialGround;
  eng::ObjectRef firstSpawnChunks;
  std::vector<eng::ObjectRef> chunks;  // at least one: the last copy is the first far end
  eng::ObjectRef celuluk;
  int chunkSize = 18;

  // The world's state; the boss and the hero write the speed fields directly.
  float m_Speed = 10;
  float m_TotalWorldDistance = 0;
  float m_Score = 0;
  int m_Multiplier = 0;
  bool bantuanPanel = false;
  bool disableSpeed = false;
  eng::ObjectRef newGroundTutorial;
  eng::ObjectRef newGroundFirst;
  eng::ObjectRef newGround;

  float speed() const { return m_Speed; }
  float worldDistance() const { return m_TotalWorldDistance; }
  // Assigning either property starts it again from 0, whatever the value given.
  void set_worldDistance(float) { m_TotalWorldDistance = 0; }
  float score() const { return m_Score; }
  void set_score(float) { m_Score = 0; }

  void DisableSpeedTiles();
  void EnableSpeedTiles();
  // Moves a segment that passed the hero to one chunk beyond the current far end.
  void DestroyChunk(eng::Ref<TrackSegment> moveElement);
  void AddScore(int amount);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SpawnGround(bool isFirst, float length, float size);
};

}  // namespace game
