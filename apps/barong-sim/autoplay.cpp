#include "apps/barong-sim/autoplay.h"

#include <array>

#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/layers.h"
#include "game/player/player_move.h"
#include "game/track/tiles_move.h"
#include "platform/headless/script_player.h"

namespace headless {

namespace {

constexpr uint32_t kObstacleMask = game::layers::Mask(game::layers::kObstacle);

// Buttons that move the game on, in the order a player would press them: the end of
// the story before its page-turner, which covers the whole screen beneath it.
constexpr std::array<const char*, 9> kForwardButtons = {
    "btnClosePanelInfo", "BtnClosePanelInfo", "BtnNextPercakapanCeluluk",
    "BtnToGamePlay",     "BtnTapToNext",      "BtnPlayGame",
    "BtnPlay",           "BtnNext",           "BtnSkip"};

bool Blocked(float x, float y, float zFrom, float zTo) {
  auto& ph = eng::Physics::Get();
  for (float z = zFrom; z <= zTo; z += 0.5f)
    if (ph.CheckSphere({x, y, z}, 0.35f, kObstacleMask)) return true;
  return false;
}

}  // namespace

void Autoplay::Press(eng::Engine& e, eng::Key k, long long frame) {
  e.input.QueueKey(k, true);
  key_ = k;
  releaseKey_ = true;
  releaseFrame_ = frame + 1;
}

void Autoplay::Drive(eng::Engine& e, long long frame) {
  if (frame == releaseFrame_) {  // what was pressed is let go in the next frame
    if (releaseKey_)
      e.input.QueueKey(key_, false);
    else
      e.input.QueuePointerUp(pointer_);
    releaseFrame_ = -1;
  }
  if (frame < nextActionFrame_) return;
  auto gm = game::GameManager::instance;
  bool playing = gm && gm->state() == game::GameState::Play;
  auto hero = game::PlayerMove::instace;

  if (!playing || !hero) {
    for (const char* name : kForwardButtons) {
      eng::Vec2 at;
      if (WidgetCentre(e, name, at)) {
        e.input.QueuePointerDown(at);
        pointer_ = at;
        releaseKey_ = false;
        releaseFrame_ = frame + 1;
        nextActionFrame_ = frame + 20;  // give the screen time to change
        return;
      }
    }
    return;
  }

  using P = game::PlayerMove::Position;
  float x = hero->object().position().x;
  int lane = hero->positionStand == P::Left ? -1 : hero->positionStand == P::Right ? 1 : 0;
  float laneX = lane * 1.5f;
  if (std::fabs(x - laneX) > 0.3f) return;  // still gliding
  // Look at three heights in each lane: what blocks only the feet is jumped, what
  // blocks only the body or the head is slid under, a full-height block is side-stepped
  // towards the lane that stays open longest. How far to look follows the world's speed
  // (projectiles add their own 5 per second).
  float speed = game::Tiles_Move::get ? game::Tiles_Move::get->m_Speed : 10.f;
  const float zJump = 0.28f * speed + 0.5f, zFar = 0.6f * (speed + 5.f) + 1.5f;
  auto fullBlockAt = [&](int l, float from) {  // z of the first full-height block, or far
    float lx = l * 1.5f;
    for (float z = from; z <= zFar; z += 0.5f)
      if (Blocked(lx, 0.3f, z, z) && Blocked(lx, 1.1f, z, z)) return z;
    return 1e9f;
  };
  auto anyBlockNear = [&](int l) {  // anything at all where the hero would glide in
    float lx = l * 1.5f;
    return Blocked(lx, 0.3f, -0.6f, 1.5f) || Blocked(lx, 1.1f, -0.6f, 1.5f) ||
           Blocked(lx, 1.6f, -0.6f, 1.5f);
  };
  float here = fullBlockAt(lane, 0.6f);
  if (here < 1e9f) {
    int best = lane;
    float bestZ = here;
    for (int to = -1; to <= 1; ++to) {
      if (to == lane) continue;
      // Every lane on the way must be open where the hero glides through it.
      bool passable = true;
      for (int l = lane + (to > lane ? 1 : -1);; l += (to > lane ? 1 : -1)) {
        passable = passable && !anyBlockNear(l);
        if (l == to) break;
        // A lane passed through is crossed in about half a second.
        passable = passable && fullBlockAt(l, -0.5f) > 0.5f * speed + 1.f;
      }
      if (!passable) continue;
      float z = fullBlockAt(to, -0.5f);
      if (z > bestZ + 0.01f || (z == bestZ && std::abs(to - lane) < std::abs(best - lane))) {
        bestZ = z;
        best = to;
      }
    }
    if (best != lane) {
      Press(e, best < lane ? eng::Key::A : eng::Key::D, frame);
      nextActionFrame_ = frame + 6;
      return;
    }
  }
  bool low = Blocked(laneX, 0.3f, 0.6f, zJump);
  bool mid = Blocked(laneX, 1.1f, 0.6f, zJump);
  bool high = Blocked(laneX, 1.6f, 0.6f, zJump);
  if (low && !mid) {
    Press(e, eng::Key::W, frame);
    nextActionFrame_ = frame + 6;
    return;
  }
  if (!low && (mid || high)) {
    Press(e, eng::Key::S, frame);
    nextActionFrame_ = frame + 6;
    return;
  }
  if (low || here < 1e9f) return;  // boxed in: hold the lane

  // Nothing in the way: head for the lane of the next gong piece, which refills the
  // angry bar that would otherwise end the run.
  int want = lane;
  float nearest = 1e9f;
  auto& ph = eng::Physics::Get();
  for (int l = -1; l <= 1; ++l)
    for (float z = 1.f; z < 40.f; z += 1.f)
      if (ph.CheckSphere({l * 1.5f, 0.6f, z}, 0.5f, game::layers::Mask(game::layers::kGong))) {
        if (z < nearest) {
          nearest = z;
          want = l;
        }
        break;
      }
  if (want != lane) {
    int to = lane + (want < lane ? -1 : 1);
    if (!anyBlockNear(to) && fullBlockAt(to, -0.5f) >= 1e9f) {
      Press(e, want < lane ? eng::Key::A : eng::Key::D, frame);
      nextActionFrame_ = frame + 6;
    }
  }
}

}  // namespace headless
