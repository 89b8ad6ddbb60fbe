#pragma once
// The hero: lanes, jump, slide, contacts, shields, the stun, the angry bar and death.
// The hero never moves along z; the track streams towards him.
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/layers.h"
#include "game/player/hero_motion.h"

namespace game {

class PlayerMove : public eng::Component {
  ENG_COMPONENT(PlayerMove)
 public:
  enum class Position : int32_t { Middle = 0, Left = 1, Right = 2 };
  enum class DirectionInput : int32_t { Null = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

  // Swipe angles, in single precision as the swipe table was tuned with.
  struct CalculateAngle {
    static float GetAngle(eng::Vec3 form, eng::Vec3 to);
    static float RadToDegree(float radius);
  };

  float gravity = motion::Params{}.gravity;
  float jumpValue = motion::Params{}.jump;
  // The crouched capsule (local units).
  static constexpr float kSlideRadius = 2.f;
  static constexpr float kSlideCentreY = -1.5f;
  static constexpr float kStunSeconds = 1.f;  // the world stands still after a hit
  eng::Ref<eng::ParticleSystem> pickupEffect;
  eng::Ref<eng::ParticleSystem> shieldParticle;
  eng::Ref<eng::ParticleSystem> stunnedParticle;
  eng::ClipRef coinPickupSound;

 protected:
  eng::Ref<eng::AudioSource> m_Audio;

 public:
  eng::Ref<eng::CharacterController> characterController;

 private:
  eng::Vec3 moveDir{};
  eng::Vec2 currentPos{};

 public:
  bool keyInput = true;
  bool touchInput = true;

 private:
  bool activeInput = false;
  float characterControllerRadius = 0;
  float characterControllerCenter = 0;

 public:
  Position positionStand = Position::Middle;
  DirectionInput directInput = DirectionInput::Null;

 private:
  eng::Ref<eng::Animator> anim;

 protected:
  static constexpr int m_CoinsLayerIndex = layers::kCoin;
  static constexpr int m_ObstacleLayerIndex = layers::kObstacle;
  static constexpr int m_GongLayerIndex = layers::kGong;
  bool immune = false;
  bool dead = false;

 public:
  static eng::Ref<PlayerMove> instace;

 private:
  bool checkSideCollision = false;
  float countDeleyInput = 0;

 public:
  eng::Ref<eng::AudioSource> audio() const { return m_Audio; }
  // How he moves: the lanes, the glide, his gravity and jump, the quick drop.
  motion::Params motionParams() const;

  // Read by the simulator's trace and by tests.
  bool isImmune() const { return immune; }
  bool isDead() const { return dead; }
  eng::Vec3 verticalVelocity() const { return moveDir; }
  bool sideBumpLocked() const { return checkSideCollision; }
  // The capsule he stands in (local units), whatever the crouch has made of it now.
  float standingRadius() const { return characterControllerRadius; }
  float standingCentreY() const { return characterControllerCenter; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Ref<eng::Collider> other) override;

  // Revival after a rewarded continue: run again, alive, shielded for 5 s.
  // Up again and running, as at the start of a run (no shield).
  void Revive();
  void RunAnim();
  // The shield: immune for waitTime seconds of frame time; type "obstacle" or "powerup".
  eng::Routine VisiblePlayer(float waitTime, std::string type);

 protected:
  eng::Routine EnableMoveTiles();

 private:
  void Intro();
  void KeyInput();
  void DirectionAngleInput();
  void CheckLane();
  void MoveForward();
  void CheckAnimation();
  void CheckSideCollision();
  void Angry();
  void Death();
};

const char* PositionName(PlayerMove::Position p);
const char* DirectionName(PlayerMove::DirectionInput d);
// The side bump on the collision flags of the hero's last move: a bump during a lane
// change sends him back where he came from and sets the input lock. Writes its log lines.
void ApplySideBump(PlayerMove::Position& lane, bool& locked, float x, int flags);
// Lane centre x of a lane.
float LaneX(PlayerMove::Position p);
// The lane as the motion numbers it (-1, 0, 1), and back.
int8_t LaneIndex(PlayerMove::Position p);
PlayerMove::Position PositionOfLane(int lane);

}  // namespace game
