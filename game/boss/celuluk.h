#pragma once
// The demon at the end of the road. He enters, talks to Barong while the street stands
// still, explains the fight, then throws fire and bamboo down the lanes for 15 s and
// charges; a jump while he is close hits him. Five hits and he falls, says his last
// words and the stage is won.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/core/anim_names.h"

namespace game {

class PlayerMove;

class Celuluk : public eng::Component {
  ENG_COMPONENT(Celuluk)
 public:
  static constexpr const char* kEntranceState = anim::celuluk::kEntrance;
  static constexpr int kLastLine = 7;         // lines 0-3 before the fight, 5-7 after it
  static constexpr float kJumpReach = 4;      // a jump hits him from here in
  static constexpr float kThrowSeconds = 15;  // of throwing before each charge

  eng::Ref<eng::Animator> celulukAnimFirst;  // the entrance, on the boss's own object
  eng::Ref<eng::Animator> celulukAnimRoot;   // the model: "idle", "hit", "die"
  eng::ObjectRef bullet;
  eng::ObjectRef bambu;
  eng::ObjectRef rootTransform;  // launch point, parent of the projectile
  eng::ObjectRef rootBambu;
  eng::ObjectRef particleShieldCeluluk;
  eng::ObjectRef bulletObj;
  eng::ObjectRef bambuObj;
  eng::Ref<PlayerMove> playerMove;
  std::vector<float> position{-1.5f, 0.f, 1.5f};
  float speedBullet = 15;
  float timeToSpawnbambu = 0;
  float timeDelayAttack = 0;
  float timeToAttack = 0;
  float timeToBack = 0;
  float step = 0;
  bool back = false;
  bool hit = false;
  std::vector<std::string> percakapan;
  int indexPercakapan = 0;
  int indexBantuan = 0;

  void OnEnable() override;
  void Update() override;

  void Spawn();
  void Stop();
  void Play();

  // For what the player is shown: the fight is on (past his first words), and he runs
  // at the hero now (not on his way back).
  bool fighting() const { return indexPercakapan > 4; }
  bool charging() const { return timeDelayAttack > kThrowSeconds && !back; }

 private:
  void Speak(int line);
  void Throw(float dt);
  void Charge(float dt);
  void Die();
  void StopTrack();
  void StartTrack();
  bool warnedLines_ = false;
};

}  // namespace game
