#include "game/ui/run_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/boss/celuluk.h"
#include "game/core/anim_names.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/tags.h"
#include "game/player/player_move.h"
#include "game/scenes/music_director.h"
#include "game/track/tiles_move.h"
#include "game/ui/tutorial_arena.h"
#include "game/ui/ui_manager.h"

namespace game {

eng::Ref<RunFeedback> RunFeedback::instance;

namespace {

constexpr float kWhiteSeconds = 0.15f;  // of the strike's flash on him
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakePixels = 18.f;  // canvas units
constexpr float kNotchDrop = 160.f;

bool InPlay() {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->state() == GameState::Play;
}

// Past 1 the renderer brightens a colour: his pale skin flashes white-hot.
eng::Color Brighter(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void RunFeedback::Play(const Sound& s) {
  if (s.clip) eng::AudioMixer::Get().PlayEffect(s.clip, s.volume);
}

void RunFeedback::GongPieceTaken() {
  if (RunFeedback* f = instance.get()) Play(f->gongSound);
}

void RunFeedback::Start() {
  instance = eng::Ref<RunFeedback>(this);
  if (hitFlash) hitFlash->object().SetActive(false);
  if (jumpCue) jumpCue->SetActive(false);
  if (fallingNotch) fallingNotch->object().SetActive(false);
}

void RunFeedback::OnDestroy() { RestoreBossColours(); }

void RunFeedback::LateUpdate() {
  if (seen_) {
    WatchHero();
    WatchBoss();
    WatchRun();
  } else {
    // The first reading is where the run stands, not something that happened.
    seen_ = true;
    if (PlayerMove* hero = PlayerMove::instace.get()) {
      lane_ = static_cast<int>(hero->positionStand);
      immune_ = hero->isImmune();
    }
    lives_ = ItemManager::PlayerHealth;
    saved_ = ItemManager::totalPeopleCollected;
    bossHealth_ = ItemManager::celulukHealth;
    spawned_ = Tiles_Move::isSpawnCeluluk;
  }
  Animate(eng::Clock().unscaledDeltaTime);
}

void RunFeedback::WatchHero() {
  PlayerMove* hero = PlayerMove::instace.get();
  if (!hero) return;
  const bool play = InPlay();
  const int lane = static_cast<int>(hero->positionStand);
  if (lane != lane_ && play) Play(laneSound);
  lane_ = lane;

  const float rise = hero->verticalVelocity().y, takeOff = 0.5f * hero->jumpValue;
  if (rise > takeOff && rise_ <= takeOff && play) {
    Play(jumpSound);
    jumped_ = true;
  }
  rise_ = rise;
  const bool grounded = hero->characterController && hero->characterController->isGrounded();
  if (grounded && !grounded_ && jumped_) {
    Play(landSound);
    jumped_ = false;
  }
  grounded_ = grounded;

  if (auto anim = hero->GetComponent<eng::Animator>()) {
    const bool sliding = anim->GetBool(anim::hero::kSlideParam);
    if (sliding && !sliding_ && play) Play(slideSound);
    sliding_ = sliding;
  }

  // The shield a hit leaves is the hit's own news; the coins' shield, a gong piece's
  // and a continue's are heard.
  const bool immune = hero->isImmune();
  if (immune && !immune_ && ItemManager::PlayerHealth >= lives_ && !hero->isDead())
    Play(shieldSound);
  immune_ = immune;
}

void RunFeedback::WatchBoss() {
  const bool spawned = Tiles_Move::isSpawnCeluluk;
  if (spawned && !spawned_) Play(bossEnterSound);
  spawned_ = spawned;
  if (spawned && !boss_) {
    if (eng::ObjectRef o = eng::Eng().FindWithTag(tags::kEnemy)) boss_ = o->GetComponent<Celuluk>();
  }
  Celuluk* boss = boss_.get();
  const int health = ItemManager::celulukHealth;
  if (boss && health < bossHealth_) Struck(*boss);
  bossHealth_ = health;

  const bool fighting = boss && boss->fighting() && health > 0;
  if (fighting && !fighting_) MusicDirector::PlayPiece(fightMusic, fightVolume);
  fighting_ = fighting;
  const bool charging = fighting && boss->charging();
  if (charging && !charging_) ++charges_;
  charging_ = charging;
  if (jumpCue) {
    const bool show = charging && !boss->hit && charges_ <= cuedCharges && InPlay() &&
                      boss->object().position().z <= Celuluk::kJumpReach;
    if (jumpCue->activeSelf() != show) jumpCue->SetActive(show);
  }
}

void RunFeedback::WatchRun() {
  const int lives = ItemManager::PlayerHealth;
  if (lives < lives_) flash_ = kFlashSeconds;
  lives_ = lives;
  // A hit in the tutorial winds the street back instead of costing a life: shown alike.
  if (TutorialArena::hitObstacle && !tutorialHit_) flash_ = kFlashSeconds;
  tutorialHit_ = TutorialArena::hitObstacle;

  const int saved = ItemManager::totalPeopleCollected;
  if (saved > saved_) Play(savedSound);
  saved_ = saved;

  GameManager* gm = GameManager::instance.get();
  const bool dead = gm && gm->state() == GameState::Dead;
  // Once a loss: the stun of the last hit still hands the run back to play for one
  // frame before the death rule takes it again. A continue brings the lives back.
  if (dead && !dead_ && !lossHeard_) {
    Play(loseSound);
    lossHeard_ = true;
  }
  if (lives > 0 && !dead) lossHeard_ = false;
  dead_ = dead;

  UIManager* ui = UIManager::instance.get();
  const bool won = ui && ui->winPanel && ui->winPanel->activeInHierarchy();
  if (won && !won_) {
    Play(winSound);
    MusicDirector::PlayPiece(afterFightMusic, afterFightVolume, 3.f);
  }
  won_ = won;
}

void RunFeedback::Struck(Celuluk& boss) {
  Play(bossHitSound);
  struck_ = kStruckSeconds;
  if (tints_.empty())
    for (auto& r : boss.object().GetComponentsInChildren<eng::Renderer>())
      tints_.push_back({r, r->material.color});
  if (strikeEffect) {
    if (!burst_) {
      eng::ObjectRef o = eng::Eng().NewObject("StrikeBurst");
      auto& ps = o->AddComponent<eng::ParticleSystem>();
      ps.effect = strikeEffect;
      ps.loop = false;
      ps.playOnAwake = false;
      ps.duration = kStruckSeconds;
      burst_ = eng::Ref<eng::ParticleSystem>(&ps);
    }
    burst_->object().SetPosition(boss.object().position() + eng::Vec3{0, 1.3f, 0});
    burst_->Stop();
    burst_->Play();
  }
  if (fallingNotch) {
    // The notch he just lost: the bar's fifth from its left end, at his new health.
    auto rt = fallingNotch->GetComponent<eng::RectTransform>();
    const float h = static_cast<float>(std::clamp(ItemManager::celulukHealth, 0, 4));
    rt->SetAnchors({h / 5.f, 0.f}, {(h + 1.f) / 5.f, 1.f});
    rt->offsetMin = rt->offsetMax = {0, 0};
    fallingNotch->object().SetActive(true);
  }
}

void RunFeedback::RestoreBossColours() {
  for (const Tint& t : tints_)
    if (eng::Renderer* r = t.renderer.get()) r->material.color = t.colour;
  tints_.clear();
}

void RunFeedback::MoveBar(float dx) {
  if (!bossBar) return;
  auto rt = bossBar->GetComponent<eng::RectTransform>();
  if (!rt) return;
  if (!barMoved_) {  // where the HUD put it, to come back to exactly
    barMin_ = rt->offsetMin.x;
    barMax_ = rt->offsetMax.x;
  }
  barMoved_ = dx != 0;
  rt->offsetMin.x = barMin_ + dx;
  rt->offsetMax.x = barMax_ + dx;
}

void RunFeedback::Animate(float dt) {
  if (hitFlash) {
    const bool on = flash_ > 0;
    if (hitFlash->object().activeSelf() != on) hitFlash->object().SetActive(on);
    hitFlash->color.a = 0.9f * std::clamp(flash_ / kFlashSeconds, 0.f, 1.f);
  }
  flash_ = std::max(flash_ - dt, 0.f);

  if (struck_ > 0) {
    const float age = kStruckSeconds - struck_;
    const float white = std::clamp(1.f - age / kWhiteSeconds, 0.f, 1.f);
    for (const Tint& t : tints_)
      if (eng::Renderer* r = t.renderer.get())
        r->material.color = Brighter(t.colour, 1.f + 1.6f * white);
    const float shake = std::clamp(1.f - age / kShakeSeconds, 0.f, 1.f);
    MoveBar(kShakePixels * shake * std::sin(age * 70.f));
    if (fallingNotch) {
      auto rt = fallingNotch->GetComponent<eng::RectTransform>();
      const float k = age / kStruckSeconds;
      // Knocked off at once, then falling away as it fades.
      rt->offsetMin.y = rt->offsetMax.y = -kNotchDrop * (0.5f * k + 0.5f * k * k);
      fallingNotch->color.a = std::min(1.f, 2.f * (1.f - k));
    }
    struck_ -= dt;
    if (struck_ <= 0) {
      struck_ = 0;
      RestoreBossColours();
      MoveBar(0);
      if (fallingNotch) fallingNotch->object().SetActive(false);
    }
  }

  if (jumpCue && jumpCueText && jumpCue->activeSelf()) {
    // A beat the eye catches: the cue glows from gold to near white four times a second.
    const float t = static_cast<float>(eng::Clock().unscaledTime);
    const float glow = 0.5f + 0.5f * std::sin(t * 25.f);
    jumpCueText->color = {1.f, 0.78f + 0.2f * glow, 0.2f + 0.6f * glow, 1.f};
  }
}

}  // namespace game
