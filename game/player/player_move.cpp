/*
 * Drives the hero through a frame: input becomes one direction, the direction picks a lane and a
 * vertical speed, and the character controller makes the move. During Play, Update runs input,
 * lane, move and anger in that order, and the later steps read what the earlier ones left in
 * directInput and positionStand. Trigger contacts change the shared ItemManager counters, which
 * Update turns into shields, lives and death. Shields and stuns run as coroutines that lift
 * immunity or restart the track when their time is up. Awake must come before Start, which reads
 * the controller it fetched.
 */
#include "game/player/player_move.h"

#include <cmath>

#include "game/core/anim_names.h"
#include "game/core/asset_names.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/track/obstacle.h"
#include "game/track/tiles_move.h"
#include "game/ui/tutorial_arena.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

// Shield start colours: green after a hit, blue for the coin shield.
constexpr eng::Color kObstacleShield{0.6666667f, 0.81960785f, 0.42352942f, 0.627451f};
constexpr eng::Color kPowerUpShield{0.08627451f, 0.4117647f, 0.68235296f, 0.627451f};

float FrameTime() { return eng::Clock().deltaTime; }
}  // namespace

eng::Ref<PlayerMove> PlayerMove::instace;

const char* PositionName(PlayerMove::Position p) {
  switch (p) {
    case PlayerMove::Position::Middle:
      return "Middle";
    case PlayerMove::Position::Left:
      return "Left";
    case PlayerMove::Position::Right:
      return "Right";
  }
  return "?";
}

const char* DirectionName(PlayerMove::DirectionInput d) {
  switch (d) {
    case PlayerMove::DirectionInput::Null:
      return "Null";
    case PlayerMove::DirectionInput::Left:
      return "Left";
    case PlayerMove::DirectionInput::Right:
      return "Right";
    case PlayerMove::DirectionInput::Up:
      return "Up";
    case PlayerMove::DirectionInput::Down:
      return "Down";
  }
  return "?";
}

int8_t LaneIndex(PlayerMove::Position p) {
  switch (p) {
    case PlayerMove::Position::Left:
      return -1;
    case PlayerMove::Position::Right:
      return 1;
    case PlayerMove::Position::Middle:
      break;
  }
  return 0;
}

PlayerMove::Position PositionOfLane(int lane) {
  return lane < 0   ? PlayerMove::Position::Left
         : lane > 0 ? PlayerMove::Position::Right
                    : PlayerMove::Position::Middle;
}

// Default Params are enough here because motionParams() leaves the lane centres alone, so Left
// gives -1.5 both here and in the hero's own glide.
float LaneX(PlayerMove::Position p) { return motion::LaneCentre(motion::Params{}, LaneIndex(p)); }

namespace {
motion::Press PressOf(PlayerMove::DirectionInput d) {
  using D = PlayerMove::DirectionInput;
  switch (d) {
    case D::Left:
      return motion::Press::Left;
    case D::Right:
      return motion::Press::Right;
    case D::Up:
      return motion::Press::Up;
    case D::Down:
      return motion::Press::Down;
    case D::Null:
      break;
  }
  return motion::Press::None;
}
}  // namespace

motion::Params PlayerMove::motionParams() const {
  motion::Params p;
  p.gravity = gravity;
  p.jump = jumpValue;
  return p;
}

float PlayerMove::CalculateAngle::GetAngle(eng::Vec3 form, eng::Vec3 to) {
  // Single precision on purpose: the 45 and 89 degree edges of the swipe table were
  // tuned against float results (an exact diagonal comes out at 45, not 44.99...).
  float ratio = (to.y - form.y) / (to.x - form.x);
  // The quotient loses the quadrant: swipes of (30, 30) and (-30, -30) both give 45 degrees. The
  // caller has to tell them apart by the sign of dx.
  return std::atan(ratio) * 180.f / 3.1415927f;
}

float PlayerMove::CalculateAngle::RadToDegree(float radius) { return radius * 180.f / 3.1415927f; }

void PlayerMove::Awake() {
  anim = GetComponent<eng::Animator>();
  characterController = GetComponent<eng::CharacterController>();
  m_Audio = GetComponent<eng::AudioSource>();
}

void PlayerMove::Start() {
  instace = eng::Ref<PlayerMove>(this);
  immune = false;
  dead = false;
  positionStand = Position::Middle;
  // The standing size is saved before a slide shrinks the capsule; CheckAnimation puts these two
  // values back whenever the slide clip is not playing.
  characterControllerRadius = characterController->radius;
  characterControllerCenter = characterController->center.y;
  shieldParticle->object().SetActive(false);
  stunnedParticle->object().SetActive(false);
}

// The frame routine, in this order: state log, coin shield, extra life, intro turn,
// death rule, the state's work, the z pin, lane log.
void PlayerMove::Update() {
  GameManager& gm = *GameManager::instance;
  LOG_DEBUG("GAMESTATE: ", GameStateName(gm.state()));

  if (ItemManager::PowerUpCollected == ItemManager::maxPowerUpCollected) {
    UIManager::infosliderName = "power_up";
    StartCoroutine(VisiblePlayer(10.f, "powerup"));
    // Spending the count at once keeps the next frame from starting another shield for the same
    // coins.
    ItemManager::PowerUpCollected = 0;
  }
  if (ItemManager::PeopleSave >= ItemManager::MaxPeopleSave) {
    ItemManager::PeopleSave = 0;
    // Granted before the death rule below, so a life earned in the frame that finds health at 0
    // brings it to 1 and the run goes on.
    ItemManager::PlayerHealth += 1;
  }
  Intro();
  if (ItemManager::PlayerHealth <= 0) gm.Dead();

  switch (gm.state()) {
    case GameState::Dead: {
      Death();
      eng::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
      // The panel waits until the death clip has played through once; a normalizedTime of 1 is the
      // clip's end.
      if (info.IsName(anim::hero::kDie) && info.normalizedTime >= 1.f)
        UIManager::instance->GameOverPanel(true);
      break;
    }
    case GameState::Play:
      if (keyInput) KeyInput();
      if (touchInput) DirectionAngleInput();
      CheckLane();
      MoveForward();
      Angry();
      break;
    default:
      break;  // stunned, paused or waiting: the hero holds still where he is
  }

  eng::Object& self = object();
  eng::Vec3 p = self.position();
  self.SetPosition({p.x, p.y, 0.f});
  LOG_DEBUG(PositionName(positionStand));
}

void PlayerMove::FixedUpdate() { CheckAnimation(); }

void PlayerMove::Intro() {
  if (GameManager::instance->state() != GameState::Play) return;
  eng::Object& self = object();
  // Covers a share of the remaining turn, so it slows as it nears straight ahead: at 0.02 s a
  // frame the share is 0.2.
  self.SetRotation(eng::Lerp(self.rotation(), eng::Quat::Identity(), 10.f * FrameTime()));
}

void PlayerMove::KeyInput() {
  const eng::Input& in = eng::GetInput();
  if (in.anyKeyDown()) {
    activeInput = true;
  } else if (!activeInput) {
    // A direction found last frame disarmed the input, so without a new key it is cleared here and
    // a press acts for one frame. With keyInput on, this ends a swipe's direction too, as both
    // inputs share activeInput.
    directInput = DirectionInput::Null;
    return;
  }
  if (checkSideCollision) {
    directInput = DirectionInput::Null;
    return;
  }
  static constexpr std::pair<eng::Key, DirectionInput> kKeys[] = {
      {eng::Key::A, DirectionInput::Left},
      {eng::Key::D, DirectionInput::Right},
      {eng::Key::W, DirectionInput::Up},
      {eng::Key::S, DirectionInput::Down},
  };
  for (auto [key, dir] : kKeys) {
    if (in.GetKeyDown(key)) {
      directInput = dir;
      activeInput = false;
      return;
    }
  }
}

void PlayerMove::DirectionAngleInput() {
  const eng::Input& in = eng::GetInput();
  if (in.pointerDown()) {
    currentPos = in.pointerPosition();
    activeInput = true;
  }
  if (in.pointerHeld() && !checkSideCollision && activeInput) {
    eng::Vec2 pos = in.pointerPosition();
    float dx = pos.x - currentPos.x;
    float dy = pos.y - currentPos.y;
    float a = CalculateAngle::GetAngle({currentPos.x, currentPos.y, 0.f}, {pos.x, pos.y, 0.f});
    DirectionInput d = DirectionInput::Null;
    // For a swipe to the right the angle's sign follows dy: (30, 10) gives about 18 degrees and
    // Right, (30, 40) about 53 and Up.
    if (dx > 20.f) {
      if (a > -45.f && a < 45.f)
        d = DirectionInput::Right;
      else if (a >= 45.f)
        d = DirectionInput::Up;
      else if (a <= -45.f)
        d = DirectionInput::Down;
    } else if (dx < -20.f) {
      // With dx negative the sign turns over, so Up and Down swap places: (-30, 40) gives about
      // -53 degrees and is still Up.
      if (a > -45.f && a < 45.f)
        d = DirectionInput::Left;
      else if (a >= 45.f)
        d = DirectionInput::Down;
      else if (a <= -45.f)
        d = DirectionInput::Up;
    } else if (dy > 20.f && dx > 0.f && a > 45.f && a <= 90.f) {
      d = DirectionInput::Up;
    } else if (dy > 20.f && dx < 0.f && a >= -89.f && a < -45.f) {
      d = DirectionInput::Up;
    } else if (dy < -20.f && dx > 0.f && a > -89.f && a < -45.f) {
      d = DirectionInput::Down;
    } else if (dy < -20.f && dx < 0.f && a > 45.f && a < 89.f) {
      d = DirectionInput::Down;
    }
    if (d != DirectionInput::Null) {
      directInput = d;
      // Disarmed after one result, so a finger that stays down does not repeat the direction in
      // the following frames.
      activeInput = false;
    }
  }
  // Comes last, so a release clears whatever direction was found earlier in the frame, a key's
  // included.
  if (in.pointerUp()) {
    directInput = DirectionInput::Null;
    activeInput = false;
  }
}

void PlayerMove::CheckLane() {
  const int8_t start = LaneIndex(positionStand);
  positionStand = PositionOfLane(motion::LaneAfter(start, PressOf(directInput)));
  // The lock from the last move's bump has already blocked this frame's input. ApplySideBump
  // ignores bumps while it is set, so it is cleared before the next check.
  checkSideCollision = false;

  eng::Object& self = object();
  eng::Vec3 p = self.position();
  // Glides towards the lane held before the press. Pressing Left at x 0 leaves him at 0 this
  // frame; at 0.02 s the next one covers 0.12 of the way, to -0.18.
  p.x = motion::Glide(motionParams(), p.x, start, FrameTime());
  self.SetPosition(p);

  if (directInput == DirectionInput::Down) anim->SetBool(anim::hero::kSlideParam, true);
}

void PlayerMove::MoveForward() {
  eng::CharacterController& cc = *characterController;
  const bool grounded = cc.isGrounded();
  if (grounded) {
    anim->SetBool(anim::hero::kJumpParam, false);
    if (directInput == DirectionInput::Up) anim->SetBool(anim::hero::kJumpParam, true);
  } else if (directInput == DirectionInput::Down) {
    anim->SetBool(anim::hero::kJumpParam, false);
  }
  // Gravity applies on the ground as well. At 0.02 s and the default values a standing hero gets
  // -0.534, a jump starts at 7.466, and a drop asked while rising at 2 gives -22.534.
  moveDir = {
      0.f,
      motion::VerticalSpeed(motionParams(), moveDir.y, grounded, PressOf(directInput), FrameTime()),
      0.f};
  // Runs before Move, so it judges the collision flags of the previous move against the position
  // that move and this frame's glide produced.
  CheckSideCollision();
  cc.Move(moveDir * FrameTime());
}

void PlayerMove::CheckAnimation() {
  eng::CharacterController& cc = *characterController;
  eng::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
  // The capsule follows the clip that is playing, not the slide parameter, so it stays at standing
  // size until the animator has entered the slide.
  const bool sliding = info.IsName(anim::hero::kSlide);
  if (sliding) {
    cc.radius = kSlideRadius;
    cc.center = {cc.center.x, kSlideCentreY, cc.center.z};
  } else {
    cc.radius = characterControllerRadius;
    cc.center = {cc.center.x, characterControllerCenter, cc.center.z};
  }
  if (sliding && info.normalizedTime >= 1.f) anim->SetBool(anim::hero::kSlideParam, false);
}

// Clearing dead lets Death fire its trigger again later. Health is not touched here: if it is
// still 0 or less, the next Update calls Dead() again.
void PlayerMove::Revive() {
  anim->Play(anim::hero::kRun);
  dead = false;
}

void PlayerMove::RunAnim() {
  Revive();
  StartCoroutine(VisiblePlayer(5.f, "obstacle"));
}

void PlayerMove::OnTriggerEnter(eng::Ref<eng::Collider> other) {
  eng::Object& touched = other->object();
  const int layer = touched.layer;

  if (layer == m_CoinsLayerIndex) {
    touched.SetActive(false);
    ItemManager::PowerUpCollected += 1;
    ItemManager::totalPowerUpCollected += 1;
    ItemManager::CoinCollected += 1;  // the top counter, as the game-over panel counts
    // The effect is not restarted while it plays, but the sound below is played for each coin.
    if (!pickupEffect->isPlaying()) pickupEffect->Play();
    m_Audio->PlayOneShot(coinPickupSound);
  }
  if (layer == m_GongLayerIndex && !immune) StartCoroutine(VisiblePlayer(3.f, "obstacle"));
  if (layer == m_ObstacleLayerIndex) {
    const float tutorial = PlayerData::Load(PlayerData::key_Tutorial);
    // A lost run is over: a throw that still reaches the fallen hero takes nothing
    // more and must not stun him back into play.
    const bool lost =
        ItemManager::PlayerHealth <= 0 || GameManager::instance->state() == GameState::Dead;
    // Until the saved step reaches 6 a hit raises the arena's flag and costs no health, stun or
    // shield.
    if (!PlayerData::TutorialComplete(tutorial)) {
      TutorialArena::hitObstacle = true;
    } else if (!immune && !lost) {
      stunnedParticle->object().SetActive(true);
      ItemManager::PlayerHealth -= 1;
      Tiles_Move::get->DisableSpeedTiles();
      // Leaving Play makes Update skip input and movement until EnableMoveTiles calls Play(). The
      // 3 s shield started below outlasts the 1 s stun, leaving about 2 s of cover once he runs
      // again.
      GameManager::instance->set_state(GameState::Impact);
      StartCoroutine(EnableMoveTiles());
      StartCoroutine(VisiblePlayer(3.f, "obstacle"));
      // The obstacle shows and sounds the hit; its volume may sit on a child object.
      for (eng::ObjectRef o = touched.ref(); o; o = o->parent()) {
        if (auto obstacle = o->GetComponent<Obstacle>()) {
          obstacle->Impacted();
          break;
        }
      }
    }
    LOG_DEBUG("tutorial index playerdata: ", tutorial);
  }
}

void ApplySideBump(PlayerMove::Position& lane, bool& locked, float x, int flags) {
  using Position = PlayerMove::Position;
  // Compared whole, not bit by bit: a contact that also reports a hit from above is not a bump.
  const bool bumped =
      flags == eng::CollisionSides || flags == (eng::CollisionSides | eng::CollisionBelow);

  bool middleStep = false;
  if (lane == Position::Right && bumped) {
    LOG_DEBUG("Hit Ri");
    // The limit lies beyond the lane centre at 1.5, so a hero already settled in the lane is sent
    // to the middle too, not just one on his way there.
    if (x < 1.75f && !locked) {
      LOG_DEBUG("Hit Right");
      lane = Position::Middle;
      locked = true;
      middleStep = true;
    }
  }
  if (!middleStep) {
    if (lane == Position::Left && bumped) {
      LOG_DEBUG("Hit Lf");
      if (x > -1.75f && !locked) {
        LOG_DEBUG("Hit Left");
        lane = Position::Middle;
        locked = true;
        middleStep = true;
      }
    }
    if (!middleStep && lane == Position::Middle) middleStep = true;
  }
  // Also reached right after a side lane was changed to Middle, where the lock just set stops a
  // second change. For a hero heading to the middle, x tells where he came from: at -0.6 he goes
  // back to Left, at 0.02 he stays.
  if (middleStep && bumped) {
    LOG_DEBUG("Hit Mid");
    if (x < -0.05f && !locked) {
      LOG_DEBUG("Hit Middle Left");
      lane = Position::Left;
      locked = true;
    } else if (x > 0.05f && !locked) {
      LOG_DEBUG("Hit Middle Right");
      lane = Position::Right;
      locked = true;
    }
  }
}

void PlayerMove::CheckSideCollision() {
  ApplySideBump(positionStand, checkSideCollision, object().position().x,
                characterController->collisionFlags());
  if (checkSideCollision) {
    countDeleyInput += FrameTime();
    if (countDeleyInput >= 1.f) {
      checkSideCollision = false;
      countDeleyInput = 0.f;
    }
  }
}

eng::Routine PlayerMove::EnableMoveTiles() {
  co_await eng::WaitSeconds{kStunSeconds};
  Tiles_Move::get->EnableSpeedTiles();
  GameManager::instance->Play();
  stunnedParticle->object().SetActive(false);
}

eng::Routine PlayerMove::VisiblePlayer(float waitTime, std::string type) {
  immune = true;
  // A hit that takes the last life shows no shield or slider, though immunity and the countdown
  // still run.
  if (ItemManager::PlayerHealth >= 1) {
    shieldParticle->object().SetActive(true);
    UIManager::instance->SliderPanel(true);
  }
  if (type == "obstacle") {
    ItemManager::maxSliderValue = ItemManager::maxSliderValueTimeObstacle;
    shieldParticle->startColor = kObstacleShield;
    UIManager::instance->SelectSpriteInfoImage(sprites::kShieldGreen);
  } else if (type == "powerup") {
    ItemManager::maxSliderValue = ItemManager::maxSliderValueTimePowerUp;
    shieldParticle->startColor = kPowerUpShield;
    UIManager::instance->SelectSpriteInfoImage(sprites::kShieldBlue);
  } else {
    ItemManager::maxSliderValue = 0;
  }
  LOG_DEBUG("immune true");
  float counter = 0.f;
  for (;;) {
    // waitTime must be above 0, because the lines that lift immunity sit inside the loop. With 3 s
    // and frames of 0.5 s the sixth pass reaches 3 and ends the shield; the routine itself returns
    // a frame later.
    if (!(counter < waitTime)) co_return;
    counter += FrameTime();
    UIManager::infosliderVal = counter;
    if (counter >= waitTime) {
      immune = false;
      shieldParticle->object().SetActive(false);
      UIManager::instance->SliderPanel(false);
      LOG_DEBUG("immune false");
    }
    co_await eng::NextFrame{};
  }
}

void PlayerMove::Angry() {
  if (!PlayerData::TutorialComplete()) return;
  if (ItemManager::worldDistance >= 300) return;
  ItemManager::angryBar -= FrameTime();
  ItemManager::angryLevel -= FrameTime();
  // The floor makes anything below 1 count as empty: 1.0 still lives, 0.9 does not. From 50, at
  // one unit a second, the bar therefore lasts just over 49 s.
  if (std::floor(ItemManager::angryBar) <= 0.f) GameManager::instance->Dead();
}

void PlayerMove::Death() {
  // Update calls this on each frame in the Dead state; the flag keeps the trigger from being set
  // again and restarting the fall.
  if (dead) return;
  anim->SetTrigger(anim::hero::kDieTrigger);
  dead = true;
}

}  // namespace game
