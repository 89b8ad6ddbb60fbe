#include "platform/headless/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include "game/core/item_manager.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/layers.h"
#include "game/player/player_move.h"
#include "game/track/people.h"
#include "game/track/tiles_move.h"
#include "platform/headless/script_player.h"

namespace headless {

namespace {

namespace L = game::layers;

constexpr float kLane = 1.5f;
constexpr float kHeroHalfWidth = 0.5f;  // the capsule's radius and a little room
constexpr float kHeroHalfDepth = 0.5f;
constexpr float kLookAhead = 2.5f;  // seconds
// Pickups are looked for further ahead, so the hero picks his side of a row in time.
constexpr eng::Vec3 kPickupsCentre{0, 1, 28};
constexpr float kPickupsRadius = 30.f;
// A lane change glides: the hero reaches the next lane after about 0.07 s (the one
// beyond after 0.2) and has left the one he was in after 0.17 (0.3 s for both).
constexpr float kTransit = 0.35f;
constexpr float kEnterNext = 0.05f;
constexpr float kEnterFar = 0.15f;
constexpr float kCrossFrom = 0.02f, kCrossTo = 0.29f;  // in the lane crossed on the way
constexpr float kJumpOver = 0.95f;                     // what tops out below this is jumped
constexpr float kSlideUnder = 0.6f;                    // what starts above this is slid under
constexpr float kSlideLength = 0.8f;
// Late, so the slide lasts past the bar; it starts on the frame it is asked for.
constexpr float kSlideAt = 0.07f;
constexpr float kJumpMargin = 0.08f;
// Moves planned ahead over the coming rows, and when they may start.
constexpr int kPlanMoves = 3;
constexpr int kLeaveTries = 5;
constexpr float kLeaveStep = 0.15f;
constexpr float kLeaveBy = 0.35f;  // before the wall: he is out of the lane by then
// A lane is a trap when even the best moves after it last less than this; past it,
// how long the plan lasts is no reason to move (it only makes the hero dither).
constexpr float kTrapWithin = 1.2f;
constexpr float kPlanWeight = 1000.f;
constexpr float kDodgeWithin = 1.6f;  // seconds: a wall this close is side-stepped
constexpr float kMustLeave = 0.5f;    // unless something worth it comes first
// For a gong piece the hero leaves its lane at the last moment before the next wall.
constexpr float kGongEscape = 0.15f;
// The Celuluk can be hit from this close; he comes to 2.6 and waits there.
constexpr float kBossReach = 4.f;

// Buttons that move the game on, in the order a player would press them: the end of
// the story before its page-turner, which covers the whole screen beneath it.
constexpr std::array<const char*, 6> kForwardButtons = {
    "btnClosePanelInfo", "BtnNextPercakapanCeluluk", "BtnToGamePlay", "BtnTapToNext",
    "BtnPlayGame",       "BtnClosePanelInfo"};
// During play only the cards that pause it or talk over it are tapped.
constexpr size_t kPlayButtons = 2;

float LaneX(int lane) { return static_cast<float>(lane) * kLane; }
int Bit(int lane) { return 1 << (lane + 1); }

}  // namespace

int Autoplay::LanesOf(float x0, float x1) {
  int m = 0;
  for (int l = -1; l <= 1; ++l)
    if (x0 < LaneX(l) + kHeroHalfWidth && x1 > LaneX(l) - kHeroHalfWidth) m |= Bit(l);
  return m;
}

Autoplay::Pass Autoplay::HowToPass(const Hazard& h) {
  if (h.y1 <= kJumpOver) return Pass::Jump;
  if (h.y0 >= kSlideUnder) return Pass::Slide;
  return Pass::Dodge;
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

// Everything ahead on the obstacle layer, and the pickups, from two overlap queries
// over the stretch the hero can still react to. Closing speeds come from how far each
// thing moved since the last frame, so fliers and the Celuluk's throws are timed right.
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
    seenNext_.push_back({id, z, frame_});
    return std::max(v, 1.f);
  };
  const eng::Vec3 centre{0, 1, 14};
  const float radius = 17.f;
  for (const auto& c : ph.OverlapSphere(centre, radius, L::Mask(L::kObstacle))) {
    const eng::Bounds b = c->bounds();
    if (b.max.z < -kHeroHalfDepth - 0.2f || b.min.y > 2.f) continue;
    Hazard h;
    h.lanes = LanesOf(b.min.x, b.max.x);
    if (!h.lanes) continue;
    const float v = closing(c->gameObject()->id(), b.min.z);
    h.tIn = std::max(0.f, (b.min.z - kHeroHalfDepth) / v);
    h.tOut = std::max(0.f, (b.max.z + kHeroHalfDepth) / v);
    if (h.tIn > kLookAhead) continue;
    h.y0 = b.min.y;
    h.y1 = b.max.y;
    hazards_.push_back(h);
  }
  std::sort(hazards_.begin(), hazards_.end(),
            [](const Hazard& a, const Hazard& b) { return a.tIn < b.tIn; });
  for (const auto& c : ph.OverlapSphere(kPickupsCentre, kPickupsRadius,
                                        L::Mask(L::kGong) | L::Mask(L::kCoin) | L::Mask(0))) {
    eng::Object& o = *c->gameObject();
    // A gong piece is worth more the emptier the angry bar it refills.
    const float value = o.layer == L::kGong   ? 100.f + 40.f * (50.f - game::ItemManager::angryBar)
                        : o.layer == L::kCoin ? 1.f
                        : o.GetComponent<game::People>() ? 20.f
                                                         : 0.f;
    if (value == 0) continue;
    const eng::Bounds b = c->bounds();
    if (b.max.z < 0) continue;
    const int lanes = LanesOf(b.min.x, b.max.x);
    for (int l = -1; l <= 1; ++l)
      if (lanes & Bit(l)) pickups_.push_back({l, b.min.z / std::max(trackSpeed, 1.f), value});
  }
  seen_.swap(seenNext_);
}

float Autoplay::ClearFor(int lane, float within, float from) const {
  // A hazard the hero could jump or slide is still a wall when it comes too soon to
  // time the move, or when the move for the one before it is still going on.
  const float air = 2.f * 8.f / 26.7f;
  float busyUntil = from;
  for (const Hazard& h : hazards_) {
    if (!(h.lanes & Bit(lane)) || (from > 0 && h.tOut <= from)) continue;
    if (h.tIn > within) break;
    const Pass p = HowToPass(h);
    const float mid = 0.5f * (h.tIn + h.tOut);
    if (p == Pass::Dodge) return h.tIn;
    if (p == Pass::Jump) {
      if (mid < 0.5f * air - 0.06f || h.tIn < busyUntil) return h.tIn;
      busyUntil = mid + 0.5f * air;
    } else {
      if (h.tIn < busyUntil) return h.tIn;
      busyUntil = h.tIn + kSlideLength;
    }
  }
  return within;
}

float Autoplay::Survives(int lane, float from, int moves) const {
  const float clear = ClearFor(lane, kLookAhead, from);
  if (moves == 0 || clear >= kLookAhead) return clear;
  // Try leaving at a few moments between now and the last one that still gets the hero
  // out before the wall: which row comes after decides the side, not this one alone.
  float best = clear;
  const float latest = clear - kLeaveBy;
  for (int k = 0; k <= kLeaveTries && best < kLookAhead; ++k) {
    const float s = k == kLeaveTries ? latest : from + kLeaveStep * static_cast<float>(k);
    if (s > latest) continue;
    for (int to = -1; to <= 1; ++to) {
      const int far = std::abs(to - lane);
      if (far == 0) continue;
      if (far == 1 && !FreeDuring(to, s + kEnterNext, s + kTransit)) continue;
      if (far == 2 && (!FreeDuring((to + lane) / 2, s + kCrossFrom, s + kCrossTo) ||
                       !FreeDuring(to, s + kEnterFar, s + kTransit + kEnterFar)))
        continue;
      best = std::max(best, Survives(to, s + kTransit + (far == 2 ? kEnterFar : 0), moves - 1));
    }
  }
  return best;
}

bool Autoplay::FreeDuring(int lane, float t0, float t1) const {
  if (lane < -1 || lane > 1) return false;
  for (const Hazard& h : hazards_)
    if ((h.lanes & Bit(lane)) && h.tIn < t1 && h.tOut > t0) return false;
  return true;
}

void Autoplay::Drive(eng::Engine& e, long long frame) {
  frame_ = frame;
  if (frame == releaseFrame_) {  // what was pressed is let go in the next frame
    if (releaseKey_)
      e.input.QueueKey(key_, false);
    else
      e.input.QueuePointerUp(pointer_);
    releaseFrame_ = -1;
  }
  auto gm = game::GameManager::instance;
  const bool playing = gm && gm->state() == game::GameState::Play && game::PlayerMove::instace;
  if (playing) Gather(e.time.deltaTime);
  if (frame < nextActionFrame_ || releaseFrame_ >= 0) return;
  if (PressForward(e, frame, playing) || !playing) return;
  Steer(e, frame);
}

void Autoplay::Steer(eng::Engine& e, long long frame) {
  using P = game::PlayerMove::Position;
  auto hero = game::PlayerMove::instace;
  const eng::Vec3 at = hero->object().position();
  const int lane = hero->positionStand == P::Left ? -1 : hero->positionStand == P::Right ? 1 : 0;
  const bool grounded = hero->characterController && hero->characterController->isGrounded();
  float slideLeft = 0;  // seconds the slide goes on
  if (auto anim = hero->object().GetComponent<eng::Animator>()) {
    const eng::AnimatorStateInfo st = anim->GetCurrentAnimatorStateInfo(0);
    if (st.IsName("Barong|Barong_Slide"))
      slideLeft = std::max(0.f, 1.f - st.normalizedTime) * kSlideLength;
  }
  const float g = hero->gravity, v0 = hero->jumpValue, air = 2.f * v0 / g;
  const float dt = e.time.deltaTime > 0 ? e.time.deltaTime : 1.f / 60.f;
  auto act = [&](eng::Key k, int wait) {
    Press(e, k, frame);
    nextActionFrame_ = frame + wait;
  };

  // The Celuluk in reach: one jump per charge is one hit.
  if (auto boss = e.FindWithTag("Enemy")) {
    if (boss->position().z <= kBossReach && grounded && frame - lastBossJump_ > 90) {
      lastBossJump_ = frame;
      return act(eng::Key::W, 4);
    }
  }

  // Jump or slide what comes in this lane, timed to the thing's own speed.
  for (const Hazard& h : hazards_) {
    if (!(h.lanes & Bit(lane))) continue;
    const Pass p = HowToPass(h);
    const float mid = 0.5f * (h.tIn + h.tOut);
    // As early as the jump still clears it, so the landing leaves time for the next.
    // Height after t seconds as the frames add it up: gravity is taken off before each
    // step, so the hero is g t dt / 2 lower than the smooth arc.
    auto clears = [&](float y0, float vy) {
      auto y = [&](float t) { return y0 + vy * t - 0.5f * g * t * (t + dt); };
      return y(h.tIn) > h.y1 + kJumpMargin && y(h.tOut) > h.y1 + kJumpMargin;
    };
    if (p == Pass::Jump && grounded && mid <= 0.5f * air + 0.15f && clears(0, v0))
      return act(eng::Key::W, 2);
    // Walls closer together than a jump is long: past one, drop at once and jump again.
    if (p == Pass::Jump && !grounded && h.tIn > 0 && !clears(at.y, hero->verticalVelocity().y))
      return act(eng::Key::S, 2);
    if (p == Pass::Slide && h.tIn <= kSlideAt && slideLeft < h.tOut + 0.05f)
      return act(eng::Key::S, 2);
    break;  // only the nearest one is for now
  }

  // Lanes: every lane the hero can reach from here is scored by how long it stays open
  // (anything clear for kDodgeWithin is as good as open), then by what the tutorial's
  // hint asks, then by the pickups coming down it; a move costs a little.
  if (secondStep_ != 0 && frame <= secondStepBy_) {
    const int to = lane + secondStep_;
    secondStep_ = 0;
    if (FreeDuring(to, 0, kTransit)) return act(to < lane ? eng::Key::A : eng::Key::D, 2);
  }
  secondStep_ = 0;
  if (std::fabs(at.x - LaneX(lane)) > 0.35f) return;  // still gliding
  int hinted = 9;
  if (auto hint = e.Find("SwipeHint")) {
    if (auto clip = hint->GetComponent<eng::Animation>()) {
      if (clip->clip == "SwipeLeft") hinted = -1;
      if (clip->clip == "SwipeRight") hinted = 1;
    }
  }
  // Pickups count only if they come before the lane's next wall.
  float value[3] = {0, 0, 0}, clearOf[3];
  for (int l = -1; l <= 1; ++l) clearOf[l + 1] = ClearFor(l, kLookAhead);
  for (const Pickup& p : pickups_)
    if (p.t > 0 && (p.t < clearOf[p.lane + 1] - (p.value > 100 ? kGongEscape : kTransit) ||
                    (p.t > kLookAhead && p.value > 100 && clearOf[p.lane + 1] >= kLookAhead)))
      value[p.lane + 1] += p.value / (1.f + p.t);
  int best = lane;
  float bestScore = -1e9f;
  for (int to = -1; to <= 1; ++to) {
    const int step = to < lane ? -1 : 1;
    const int far = std::abs(to - lane);
    if (far == 1 && !FreeDuring(to, kEnterNext, kTransit)) continue;
    if (far == 2 && (!FreeDuring(lane + step, kCrossFrom, kCrossTo) ||
                     !FreeDuring(to, kEnterFar, kTransit + kEnterFar)))
      continue;
    // Time enough to leave later matters most; more than that, a little.
    const float clear = clearOf[to + 1];
    // Where the lane itself is about to close, the plan beyond it means nothing.
    const float lasts = clear < kMustLeave ? clear
                        : far == 0
                            ? Survives(to, 0, kPlanMoves)
                            : Survives(to, kTransit + (far == 2 ? kEnterFar : 0), kPlanMoves - 1);
    float score = 1000.f * std::min(clear, kMustLeave) + 100.f * std::min(clear, kDodgeWithin) +
                  kPlanWeight * std::min(lasts, kTrapWithin) + value[to + 1] -
                  2.f * static_cast<float>(far);
    if (clear < kMustLeave) score -= 10000.f;
    if (to == hinted) score += 500.f;
    if (score > bestScore) {
      bestScore = score;
      best = to;
    }
  }
  if (best == lane) return;
  if (std::abs(best - lane) == 2) {
    secondStep_ = best < lane ? -1 : 1;
    secondStepBy_ = frame + 12;
    Press(e, best < lane ? eng::Key::A : eng::Key::D, frame);
    nextActionFrame_ = frame + 2;
    return;
  }
  act(best < lane ? eng::Key::A : eng::Key::D, 2);
}

}  // namespace headless
