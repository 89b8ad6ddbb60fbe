#include "apps/barong-sim/autoplay.h"

#include <array>

#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/player/player_move.h"
#include "platform/headless/script_player.h"

namespace headless {

namespace {

constexpr uint32_t kObstacleMask = 1u << 10;

// Buttons that move the game on, in the order a player would press them.
constexpr std::array<const char*, 7> kForwardButtons = {
    "btnClosePanelInfo", "BtnClosePanelInfo", "BtnNextPercakapanCeluluk", "BtnPlayGame", "BtnPlay", "BtnNext",
    "BtnSkip"};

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
  // Look at three heights in the lane ahead: what blocks the feet is jumped, what
  // blocks only the body or the head is slid under, a full-height block is side-stepped.
  const float zNear = 0.8f, zFar = 4.5f;
  bool low = Blocked(laneX, 0.3f, zNear, zFar);
  bool mid = Blocked(laneX, 0.95f, zNear, zFar);
  bool high = Blocked(laneX, 1.6f, zNear, zFar);
  if (!low && !mid && !high) {
    // Nothing in the way: head for the lane of the next gong piece, which refills the
    // angry bar that would otherwise end the run.
    int want = lane;
    float best = 1e9f;
    auto& ph = eng::Physics::Get();
    for (int l = -1; l <= 1; ++l)
      for (float z = 1.f; z < 40.f; z += 1.f)
        if (ph.CheckSphere({l * 1.5f, 0.6f, z}, 0.5f, 1u << 8)) {
          if (z < best) {
            best = z;
            want = l;
          }
          break;
        }
    if (want != lane) {
      int to = lane + (want < lane ? -1 : 1);
      float tx = to * 1.5f;
      if (!Blocked(tx, 0.3f, -0.5f, zFar) && !Blocked(tx, 0.95f, -0.5f, zFar) &&
          !Blocked(tx, 1.6f, -0.5f, zFar)) {
        Press(e, want < lane ? eng::Key::A : eng::Key::D, frame);
        nextActionFrame_ = frame + 6;
      }
    }
    return;
  }
  if (low && !mid && !high) {
    Press(e, eng::Key::W, frame);
  } else if (!low) {
    Press(e, eng::Key::S, frame);
  } else {
    auto clear = [&](int to) {
      float tx = to * 1.5f;
      return !Blocked(tx, 0.3f, -0.5f, zFar) && !Blocked(tx, 0.95f, -0.5f, zFar) &&
             !Blocked(tx, 1.6f, -0.5f, zFar);
    };
    for (int d : {-1, 1}) {
      int to = lane + d;
      if (to < -1 || to > 1 || !clear(to)) continue;
      Press(e, d < 0 ? eng::Key::A : eng::Key::D, frame);
      break;
    }
  }
  nextActionFrame_ = frame + 6;
}

}  // namespace headless
