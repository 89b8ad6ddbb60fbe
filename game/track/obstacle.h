#pragma once
// The things the hero must dodge. Each kind sits on its own template and copies that
// template onto a track segment when the segment asks it to.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/core/anim_names.h"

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

namespace detail {
// Copies the projectile into a random lane at t, turned to face the hero.
eng::ObjectRef SpawnProjectile(eng::Component& self, const eng::Ref<TrackSegment>& segment,
                               eng::ObjectRef objectRoot, float t);
// Along its own forward direction, in scaled time.
void Fly(eng::Object& o, float speed);
}  // namespace detail

// A projectile that faces the hero and flies at him on top of the track's motion.
// Missiles and bullets are the same thing as two kinds, so content can tell them apart.
template <class Self>
class Projectile : public Obstacle {
 public:
  static constexpr int k_LeftMostLaneIndex = -1;
  static constexpr int k_RightMostLaneIndex = 1;
  static constexpr float k_Speed = 5.0f;
  static inline int s_DeathHash = 0;
  static inline int s_RunHash = 0;

  eng::Ref<eng::Animator> animator;
  std::vector<eng::ClipRef> movingSound;
  eng::Ref<TrackSegment> m_OwnSegement;
  bool m_IsMoving = false;
  eng::Ref<eng::AudioSource> m_Audio;

  void Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
             int /*maxObstacleCount*/) override {
    eng::ObjectRef copy = detail::SpawnProjectile(*this, segment, objectRoot, t);
    copy->template GetComponent<Self>()->m_OwnSegement = segment;
  }
  void Impacted() override {
    Obstacle::Impacted();
    if (animator) animator->SetTrigger(anim::bird::kDeathTrigger);
  }
  void Awake() override {
    // Hashed when the class is first used, not during static start-up.
    static const bool hashed = [] {
      s_DeathHash = eng::Animator::StringToHash("Death");
      s_RunHash = eng::Animator::StringToHash("Run");
      return true;
    }();
    (void)hashed;
    m_IsMoving = true;
    m_Audio = this->template GetComponent<eng::AudioSource>();
  }
  void Update() override {
    if (m_IsMoving) detail::Fly(this->object(), k_Speed);
  }
};

class Missile : public Projectile<Missile> {
  ENG_COMPONENT(Missile)
};

class Bullet : public Projectile<Bullet> {
  ENG_COMPONENT(Bullet)
};

}  // namespace game
