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
constexpr std::array<const char*, 6> kForwardButtons = {
    "BtnClosePanelInfo", "BtnNextPercakapanCeluluk", "BtnPlayGame", "BtnPlay", "BtnNext",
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
  const float zNear = 0.8f, zFar = 4.5f;
  bool low = Blocked(laneX, 0.35f, zNear, zFar);
  bool high = Blocked(laneX, 1.6f, zNear, zFar);
  if (!low && !high) return;
  if (low && !high) {
    Press(e, eng::Key::W, frame);
  } else if (high && !low) {
    Press(e, eng::Key::S, frame);
  } else {
    // Both heights blocked: step to a free neighbouring lane, if there is one.
    for (int d : {-1, 1}) {
      int to = lane + d;
      if (to < -1 || to > 1) continue;
      if (!Blocked(to * 1.5f, 0.35f, -0.5f, zFar) && !Blocked(to * 1.5f, 1.6f, -0.5f, zFar)) {
        Press(e, d < 0 ? eng::Key::A : eng::Key::D, frame);
        break;
      }
    }
  }
  nextActionFrame_ = frame + 6;
}

}  // namespace headless
