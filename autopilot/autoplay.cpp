#include "autopilot/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/core/anim_names.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/layers.h"
#include "game/core/player_data.h"
#include "game/core/tags.h"
#include "game/player/player_move.h"
#include "game/track/people.h"
#include "game/track/tiles_move.h"
#include "game/ui/ui_manager.h"
#include "platform/headless/script_player.h"

namespace headless {

namespace {

namespace L = game::layers;
namespace la = lookahead;

// What the route is planned against: obstacles out to about 3.5 s at the fastest
// closing speed, pickups a little further, so a gong piece beyond the route's end
// still draws the hero to its lane.
constexpr eng::Vec3 kHazardsCentre{0, 1, 24};
constexpr float kHazardsRadius = 26.f;
constexpr eng::Vec3 kPickupsCentre{0, 1, 28};
constexpr float kPickupsRadius = 30.f;
constexpr int kEvery = 4;         // frames between decisions
constexpr float kHorizon = 2.8f;  // seconds the route looks ahead
constexpr float kFine = 1.2f;     // seconds of it decided every kEvery frames, then half as often
constexpr float kShieldEdge = 0.05f;  // seconds of a shield not counted on
constexpr float kHintBonus = 500.f;
// Below this the next gong piece would come too late: this one is worth a life.
constexpr float kGongVital = 22.f;
constexpr float kLifeLost = 2e4f;
constexpr float kFarGong = 0.5f;  // share of a gong piece's worth for its lane beyond the end
// The Celuluk can be hit from this close; he comes to 2.6 and waits there.
constexpr float kBossReach = 4.f;
constexpr int kBossFrom = 300;  // running distance: no Celuluk is looked for before

// Buttons that move the game on, in the order a player would press them: the end of
// the story before its page-turner, which covers the whole screen beneath it.
constexpr std::array<const char*, 6> kForwardButtons = {
    "btnClosePanelInfo", "BtnNextPercakapanCeluluk", "BtnToGamePlay", "BtnTapToNext",
    "BtnPlayGame",       "BtnClosePanelInfo"};
// During play only the cards that pause it or talk over it are tapped.
constexpr size_t kPlayButtons = 2;

int LaneOf(float x) { return x < -0.75f ? -1 : x > 0.75f ? 1 : 0; }

}  // namespace

// The hero's body as the game moves it: its own constants, capsule and slide length.
la::Body Autoplay::BodyOf(const game::PlayerMove& hero, float dt) {
  la::Body b;
  static_cast<game::motion::Params&>(b) = hero.motionParams();
  const eng::Object& o = hero.object();
  const eng::Vec3 s = o.lossyScale();
  const auto& cc = *hero.characterController;
  auto capsule = [&](float radius, float centreY) {
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    const float half = std::max(cc.height * std::fabs(s.y) * 0.5f, r);
    return la::Body::Capsule{r, centreY * s.y - half, centreY * s.y + half};
  };
  b.stand = capsule(hero.standingRadius(), hero.standingCentreY());
  b.slide = capsule(game::PlayerMove::kSlideRadius, game::PlayerMove::kSlideCentreY);
  if (auto anim = o.GetComponent<eng::Animator>(); anim && anim->controller)
    for (const eng::AnimState& st : anim->controller->states)
      if (st.name == game::anim::hero::kSlide)
        b.slideFrames = static_cast<int>(std::lround(st.length / dt));
  return b;
}

la::Hero Autoplay::HeroOf(const game::PlayerMove& hero, const la::Body& body) {
  const eng::Object& o = hero.object();
  la::Hero h;
  h.x = o.position().x;
  h.y = o.position().y;
  h.vy = hero.verticalVelocity().y;
  h.lane = game::LaneIndex(hero.positionStand);
  h.grounded = hero.characterController && hero.characterController->isGrounded();
  if (auto anim = o.GetComponent<eng::Animator>()) {
    const eng::AnimatorStateInfo st = anim->GetCurrentAnimatorStateInfo(0);
    h.slideAsked = anim->GetBool(game::anim::hero::kSlideParam);
    if (st.IsName(game::anim::hero::kSlide)) {
      const float left = std::max(0.f, 1.f - st.normalizedTime);
      h.slideLeft = static_cast<int16_t>(std::lround(left * static_cast<float>(body.slideFrames)) +
                                         body.crouchTail);
      h.slideAge = static_cast<int16_t>(body.slideFrames + body.crouchTail - h.slideLeft);
    }
  }
  return h;
}

void Autoplay::Press(eng::Engine& e, eng::Key k, long long frame) {
  e.input.QueueKey(k, true);
  key_ = k;
  releaseKey_ = true;
  releaseFrame_ = frame + 1;
}

bool Autoplay::PressForward(eng::Engine& e, long long frame, bool playing) {
  const size_t n = playing ? kPlayButtons : kForwardButtons.size();
  for (size_t i = 0; i < n; ++i) {
    eng::Vec2 at;
    if (!WidgetCentre(e, kForwardButtons[i], at)) continue;
    e.input.QueuePointerDown(at);
    pointer_ = at;
    releaseKey_ = false;
    releaseFrame_ = frame + 1;
    nextActionFrame_ = frame + 20;  // give the screen time to change
    return true;
  }
  return false;
}

// Everything ahead on the obstacle layer, and the pickups, from two overlap queries.
// Closing speeds come from how far each thing moved since the last frame, so fliers
// and the Celuluk's throws are timed at their own speed.
void Autoplay::Gather(float dt) {
  auto& ph = eng::Physics::Get();
  const float trackSpeed = game::Tiles_Move::get ? game::Tiles_Move::get->m_Speed : 10.f;
  hazards_.clear();
  pickups_.clear();
  seenNext_.clear();
  auto closing = [&](eng::Id id, float z) {
    float v = trackSpeed;
    for (const Seen& s : seen_)
      if (s.id == id) {
        if (dt > 0 && z <= s.z + 0.01f) v = (s.z - z) / dt;
        break;
      }
    seenNext_.push_back({id, z});
    return std::max(v, 1.f);
  };
  auto box = [](const eng::Bounds& b, float v) {
    return la::Box{b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z, v};
  };
  for (const auto& c : ph.OverlapSphere(kHazardsCentre, kHazardsRadius, L::Mask(L::kObstacle))) {
    const eng::Bounds b = c->bounds();
    if (b.max.z < -1.f || b.min.y > 2.2f || b.min.x > 2.5f || b.max.x < -2.5f) continue;
    la::Box h = box(b, closing(c->gameObject()->id(), b.min.z));
    // A solid one bumps him in his own move, which sees where it stood a frame before.
    h.solid = !c->isTrigger;
    if (h.solid) h.z1 += h.v * dt;
    hazards_.push_back(h);
  }
  for (const auto& c : ph.OverlapSphere(kPickupsCentre, kPickupsRadius,
                                        L::Mask(L::kGong) | L::Mask(L::kCoin) | L::Mask(0))) {
    eng::Object& o = *c->gameObject();
    // A gong piece is worth more the emptier the angry bar it refills.
    const bool gong = o.layer == L::kGong;
    const float bar = game::ItemManager::angryBar;
    const float value =
        gong ? 100.f + 40.f * (50.f - bar) + (bar < kGongVital ? 1.5f * kLifeLost : 0.f)
        : o.layer == L::kCoin            ? 1.f
        : o.GetComponent<game::People>() ? 20.f
                                         : 0.f;
    if (value == 0) continue;
    const eng::Bounds b = c->bounds();
    if (b.max.z < 0) continue;
    const bool round = dynamic_cast<const eng::SphereCollider*>(c.get()) != nullptr;
    pickups_.push_back(
        {box(b, std::max(trackSpeed, 1.f)), value, gong, round ? 0.5f * (b.max.x - b.min.x) : 0.f});
  }
  seen_.swap(seenNext_);
}

void Autoplay::Drive(eng::Engine& e, long long frame) {
  if (frame == releaseFrame_) {  // what was pressed is let go in the next frame
    if (releaseKey_)
      e.input.QueueKey(key_, false);
    else
      e.input.QueuePointerUp(pointer_);
    releaseFrame_ = -1;
  }
  auto gm = game::GameManager::instance;
  const bool playing = gm && gm->state() == game::GameState::Play && game::PlayerMove::instace;
  // The shield is counted from the frame it came on, for as long as the one that started
  // it: watched every frame, also while a tap waits or a panel is up.
  if (auto hero = game::PlayerMove::instace) {
    if (hero->isImmune() && !wasImmune_)
      shieldEnds_ = static_cast<float>(e.time.time) + game::ItemManager::maxSliderValue;
    wasImmune_ = hero->isImmune();
  }
  if (playing) Gather(e.time.deltaTime);
  if (frame < nextActionFrame_ || releaseFrame_ >= 0) return;
  // In play a card needs no instant answer: looking for one every few frames will do.
  if ((!playing || frame % kEvery == 1) && PressForward(e, frame, playing)) return;
  if (!playing) return;
  Steer(e, frame);
}

void Autoplay::Steer(eng::Engine& e, long long frame) {
  const game::PlayerMove& hero = *game::PlayerMove::instace;
  const bool grounded = hero.characterController && hero.characterController->isGrounded();
  const float dt = e.time.deltaTime > 0 ? e.time.deltaTime : 1.f / 60.f;

  // The Celuluk in reach: one jump per charge is one hit.
  if (auto boss = game::ItemManager::worldDistance >= kBossFrom ? e.FindWithTag(game::tags::kEnemy)
                                                                : nullptr) {
    if (boss->position().z <= kBossReach && grounded && frame - lastBossJump_ > 90) {
      lastBossJump_ = frame;
      planner_.Forget();
      return Press(e, eng::Key::W, frame);
    }
  }
  if (frame % kEvery != 0) return;
  if (lastPlan_ != frame - kEvery) planner_.Forget();
  lastPlan_ = frame;

  const la::Body body = BodyOf(hero, dt);
  la::Hero h = HeroOf(hero, body);
  if (hero.isImmune()) {
    // What the shield's own counter has left, unless the one that came on first (a
    // second can start inside it, and the first to run out ends both) ends sooner.
    const float left = std::min(game::ItemManager::maxSliderValue - game::UIManager::infosliderVal,
                                shieldEnds_ - static_cast<float>(e.time.time));
    h.shield = static_cast<int16_t>(std::max(0.f, (left - kShieldEdge) / dt));
  }

  la::Options opt;
  opt.dt = dt;
  opt.every = kEvery;
  opt.horizon = static_cast<int>(kHorizon / dt);
  opt.fine = static_cast<int>(kFine / dt);
  opt.phase = static_cast<int>((frame / kEvery) % 2);
  // The run's distance grows a unit a second; past its mark the street goes faster.
  if (const auto& tiles = game::Tiles_Move::get;
      tiles && tiles->m_Speed > 0 && tiles->m_Speed < game::Tiles_Move::kFastSpeed &&
      tiles->m_TotalWorldDistance <= game::Tiles_Move::kFastFrom &&
      game::PlayerData::TutorialComplete()) {
    opt.speedUpAt = game::Tiles_Move::kFastFrom - tiles->m_TotalWorldDistance;
    opt.speedUp = game::Tiles_Move::kFastSpeed - tiles->m_Speed;
  }
  const float shield = game::ItemManager::maxSliderValueTimeObstacle;
  opt.shieldFrames = static_cast<int>(std::max(0.f, (shield - kShieldEdge) / dt));
  // A life to spare is worth less than a gong piece the bar cannot do without.
  if (game::ItemManager::PlayerHealth > 1 && game::PlayerData::TutorialComplete()) {
    opt.hitCost = kLifeLost;
    opt.shieldAfterHit = static_cast<int>(
        std::max(0.f, (shield - game::PlayerMove::kStunSeconds - kShieldEdge) / dt));
  }
  if (auto hint = game::PlayerData::TutorialComplete() ? nullptr : e.Find("SwipeHint")) {
    if (auto clip = hint->GetComponent<eng::Animation>(); clip && hint->activeInHierarchy()) {
      if (clip->clip == "SwipeLeft") opt.laneBonus[0] += kHintBonus;
      if (clip->clip == "SwipeRight") opt.laneBonus[2] += kHintBonus;
    }
  }
  const float beyond = kHorizon;
  for (const la::Pickup& p : pickups_) {
    const float t = 0.5f * (p.box.z0 + p.box.z1) / p.box.v;
    if (p.shields && t > beyond)
      opt.laneBonus[static_cast<size_t>(LaneOf(0.5f * (p.box.x0 + p.box.x1)) + 1)] +=
          kFarGong * p.value / (1.f + t);
  }
  const la::Act act = planner_.Plan(body, h, hazards_, pickups_, opt);
  switch (act) {
    case la::Act::Left:
      return Press(e, eng::Key::A, frame);
    case la::Act::Right:
      return Press(e, eng::Key::D, frame);
    case la::Act::Up:
      return Press(e, eng::Key::W, frame);
    case la::Act::Down:
      return Press(e, eng::Key::S, frame);
    case la::Act::None:
      break;
  }
}

}  // namespace headless
