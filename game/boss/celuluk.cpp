#include "game/boss/celuluk.h"

#include <cmath>

#include "game/core/anim_names.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/tags.h"
#include "game/player/player_move.h"
#include "game/track/tiles_move.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

constexpr eng::Vec3 kStrike{0, 0, 2.6f};  // where a charge stops, just short of the hero
constexpr eng::Vec3 kStand{0, 0, 17};     // where he throws from after a charge
constexpr float kReach = Celuluk::kJumpReach;
constexpr float kChargeSeconds = 4;
constexpr float kChargeSpeed = 10;
constexpr float kPastHero = -10;  // a throw that got this far behind the hero is spent
constexpr float kLeftBehind = -8;

int LaneIndex(const std::vector<float>& lanes) {
  return eng::Rng().Range(0, static_cast<int>(lanes.size()));
}

// While the demon speaks, his "next" button is the only way on: a close control would
// hide his lines and leave the street stopped with nobody to start it again.
void ShowClose(UIManager& ui, bool show) {
  if (ui.btnClosePanelInfo) ui.btnClosePanelInfo->object().SetActive(show);
}

}  // namespace

void Celuluk::OnEnable() {
  speedBullet = 15;
  indexPercakapan = 0;
  indexBantuan = 0;
  celulukAnimFirst = GetComponent<eng::Animator>();
  celulukAnimFirst->SetEnabled(true);
  back = false;
  Spawn();
  hit = false;
}

void Celuluk::Spawn() {
  auto& e = eng::Eng();
  const float x = position[static_cast<size_t>(LaneIndex(position))];
  bulletObj = e.Instantiate(bullet, {x, 0, 0}, eng::Quat::Identity());
  bulletObj->SetParent(rootTransform, false);
  bulletObj->SetLocalPosition({x, 0, 0});
  bulletObj->SetActive(false);
  bambuObj = e.Instantiate(bambu, {0, 0.7f, 0}, eng::Quat::Identity());
  bambuObj->SetParent(rootBambu, false);
  bambuObj->SetLocalPosition({0, 0.7f, 0});
  bambuObj->SetActive(false);
}

void Celuluk::Stop() { GameManager::instance->set_state(GameState::Stop); }

void Celuluk::Play() { GameManager::instance->set_state(GameState::Play); }

void Celuluk::Update() {
  if (GameManager::instance->state() != GameState::Play) return;
  const int health = ItemManager::celulukHealth;
  LOG_DEBUG("celuluk health: ", health);
  // Angrier as he weakens; he never calms down again.
  if (health == 2) {
    speedBullet = 17;
  } else if (health == 1) {
    speedBullet = 20;
  }
  if (health == 0) {
    Die();
    return;
  }
  if (!bulletObj && !bambuObj) return;
  const eng::AnimatorStateInfo entrance = celulukAnimFirst->GetCurrentAnimatorStateInfo(0);
  if (!entrance.IsName(kEntranceState) || entrance.normalizedTime < 1.f) return;

  UIManager& ui = *UIManager::instance;
  if (indexPercakapan <= 3) {
    celulukAnimRoot->SetBool(anim::celuluk::kIdleParam, true);
    Speak(indexPercakapan);
    ui.SetBtnPause(false);
    StopTrack();
  } else if (indexPercakapan == 4) {
    celulukAnimRoot->SetBool(anim::celuluk::kIdleParam, true);
    ui.SetBtnPause(false);
    ui.infoCelulukPanel->SetActive(false);
    ui.infoBantuan2Panel->SetActive(true);
    ShowClose(ui, false);
  } else {
    celulukAnimRoot->SetBool(anim::celuluk::kIdleParam, false);
    ui.InfoPanel->SetActive(false);
    ui.infoBantuan2Panel->SetActive(false);
    ShowClose(ui, true);
    StartTrack();
    const float dt = eng::Clock().deltaTime;
    timeDelayAttack += dt;
    if (timeDelayAttack <= kThrowSeconds) {
      Throw(dt);
    } else {
      Charge(dt);
    }
    LOG_DEBUG("delay: ", static_cast<int>(std::floor(timeDelayAttack)));
    LOG_DEBUG("attack: ", static_cast<int>(std::floor(timeToAttack)));
  }
}

void Celuluk::Speak(int line) {
  UIManager& ui = *UIManager::instance;
  ui.InfoPanel->SetActive(true);
  ui.infoCelulukPanel->SetActive(true);
  ShowClose(ui, false);
  if (line >= 0 && static_cast<size_t>(line) < percakapan.size()) {
    ui.celulukText->text = percakapan[static_cast<size_t>(line)];
  } else if (!warnedLines_) {
    // A short script is a set-up fault: say so once and keep the last line showing.
    warnedLines_ = true;
    LOG_WARN("celuluk: no conversation line ", line, " (", percakapan.size(),
             " written, 8 needed)");
  }
}

void Celuluk::Throw(float dt) {
  eng::Object& self = object();
  const eng::Vec3 flight = self.forward() * (-speedBullet * dt);
  const float launchZ = rootTransform->position().z;

  eng::Object& shot = *bulletObj;
  shot.SetActive(true);
  shot.SetPosition(shot.position() + flight);
  if (shot.position().z < kPastHero) {
    shot.SetPosition({position[static_cast<size_t>(LaneIndex(position))], 0, launchZ});
  }

  timeToSpawnbambu += dt;
  if (std::floor(timeToSpawnbambu) >= 2.f) {
    eng::Object& pole = *bambuObj;
    pole.SetActive(true);
    pole.SetPosition(pole.position() + flight);
    if (pole.position().z < kPastHero) {
      pole.SetPosition({rootTransform->position().x, bambu->position().y, launchZ});
      timeToSpawnbambu = 0;
      pole.SetActive(false);
    }
  }
}

void Celuluk::Charge(float dt) {
  eng::Object& self = object();
  timeToAttack += dt;
  step = dt * kChargeSpeed;
  celulukAnimFirst->SetEnabled(false);  // from here on the fight moves him, not the entrance

  if (!back) {
    self.SetPosition(eng::MoveTowards(self.position(), kStrike, step));
    // What he threw just before charging flies on past the hero: frozen where it was, a
    // pole could hang across every lane at his feet and strike him as he lands a jump.
    const eng::Vec3 flight = self.forward() * (-speedBullet * dt);
    for (eng::Object* thrown : {bulletObj.get(), bambuObj.get()}) {
      if (!thrown->activeSelf()) continue;
      thrown->SetPosition(thrown->position() + flight);
      if (thrown->position().z < kLeftBehind) thrown->SetActive(false);
    }
  }
  if (self.position().z <= kReach) {
    particleShieldCeluluk->SetActive(false);
    playerMove = eng::Eng().FindWithTag(tags::kPlayer)->GetComponent<PlayerMove>();
    if (playerMove->directInput == PlayerMove::DirectionInput::Up && !hit) {
      ItemManager::celulukHealth -= 1;
      hit = true;
      particleShieldCeluluk->SetActive(true);
      if (ItemManager::celulukHealth != 0) celulukAnimRoot->SetTrigger(anim::celuluk::kHitTrigger);
    }
  }
  if (timeToAttack > kChargeSeconds) {
    back = true;
    particleShieldCeluluk->SetActive(true);
    self.SetPosition(eng::MoveTowards(self.position(), kStand, step));
    if (self.position().z >= kStand.z) {
      timeDelayAttack = 0;
      timeToAttack = 0;
      back = false;
      // Cleared only now: a jump held through the retreat would otherwise hit him
      // again on every frame he is still within reach.
      hit = false;
      bulletObj->SetActive(true);
      bambuObj->SetActive(true);
      bulletObj->SetPosition(rootTransform->position());
      bambuObj->SetPosition({bambu->position().x, 0.4f, rootTransform->position().z});
    }
  }
}

void Celuluk::Die() {
  particleShieldCeluluk->SetActive(false);
  celulukAnimRoot->SetTrigger(anim::celuluk::kDieTrigger);
  const eng::AnimatorStateInfo info = celulukAnimRoot->GetCurrentAnimatorStateInfo(0);
  if (!info.IsName(anim::celuluk::kDie) || info.normalizedTime < 1.f) return;
  UIManager& ui = *UIManager::instance;
  ui.SetBtnPause(false);
  StopTrack();
  if (indexPercakapan <= kLastLine) {
    Speak(indexPercakapan);
  } else {
    ui.InfoPanel->SetActive(false);
    ui.infoCelulukPanel->SetActive(false);
    ShowClose(ui, true);
    ui.SetBtnPause(true);
    ui.WinStage();
  }
}

void Celuluk::StopTrack() { Tiles_Move::get->DisableSpeedTiles(); }

void Celuluk::StartTrack() { Tiles_Move::get->EnableSpeedTiles(); }

}  // namespace game
