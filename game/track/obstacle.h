#pragma once
// The things the hero must dodge. Each kind sits on its own template and copies that
// template onto a track segment when the segment asks it to.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace game {

class TrackSegment;

class Obstacle : public eng::Component {
 public:
  eng::ClipRef impactedSound;

  // Places copies of this template at fraction t of the segment's path, under objectRoot.
  virtual void Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
                     int maxObstacleCount) = 0;
  // The obstacle's own reaction to being hit: a wobble clip and the impact sound.
  virtual void Impacted();
};

// One lane, or two neighbouring-by-wrap lanes, never all three.
class SimpleBarricade : public Obstacle {
  ENG_COMPONENT(SimpleBarricade)
 public:
  static constexpr int k_MinObstacleCount = 1;
  static constexpr int k_LeftMostLaneIndex = -1;
  static constexpr int k_RightMostLaneIndex = 1;
  void Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
             int maxObstacleCount) override;
};

// Spans every lane by its own shape: placed on the path itself.
class AllLaneObstacle : public Obstacle {
  ENG_COMPONENT(AllLaneObstacle)
 public:
  void Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
             int maxObstacleCount) override;
};

// A projectile that faces the hero and flies at him on top of the track's motion.
class Missile : public Obstacle {
  ENG_COMPONENT(Missile)
 public:
  static constexpr int k_LeftMostLaneIndex = -1;
  static constexpr int k_RightMostLaneIndex = 1;
  static constexpr float k_Speed = 5.0f;
  static int s_DeathHash;
  static int s_RunHash;

  eng::Ref<eng::Animator> animator;
  std::vector<eng::ClipRef> movingSound;
  eng::Ref<TrackSegment> m_OwnSegement;
  bool m_IsMoving = false;
  eng::Ref<eng::AudioSource> m_Audio;

  void Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
             int maxObstacleCount) override;
  void Impacted() override;
  void Awake() override;
  void Update() override;
};

// The same as the missile, as its own kind (so content can tell them apart).
class Bullet : public Obstacle {
  ENG_COMPONENT(Bullet)
 public:
  static constexpr int k_LeftMostLaneIndex = -1;
  static constexpr int k_RightMostLaneIndex = 1;
  static constexpr float k_Speed = 5.0f;
  static int s_DeathHash;
  static int s_RunHash;

  eng::Ref<eng::Animator> animator;
  std::vector<eng::ClipRef> movingSound;
  eng::Ref<TrackSegment> m_OwnSegement;
  bool m_IsMoving = false;
  eng::Ref<eng::AudioSource> m_Audio;

  void Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
             int maxObstacleCount) override;
  void Impacted() override;
  void Awake() override;
  void Update() override;
};

}  // namespace game
