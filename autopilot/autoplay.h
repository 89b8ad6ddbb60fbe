#pragma once
// A built-in player that uses only the input interface: it taps through the menus,
// panels and conversations, follows the tutorial's hints, steers the hero past what it
// sees coming, goes for gong pieces, villagers and coins, and jumps at the Celuluk.
// It reads the scene (positions, layers, widgets) and never writes game state.
#include <vector>

#include "autopilot/lookahead.h"
#include "engine/core/engine.h"
#include "game/player/player_move.h"

namespace headless {

class Autoplay {
 public:
  void Drive(eng::Engine& e, long long frame);

  // The look-ahead's picture of the hero: how he moves, and where he is now.
  static lookahead::Body BodyOf(const game::PlayerMove& hero, float dt);
  static lookahead::Hero HeroOf(const game::PlayerMove& hero, const lookahead::Body& body);

 private:
  bool PressForward(eng::Engine& e, long long frame, bool playing);
  void Steer(eng::Engine& e, long long frame);
  void Press(eng::Engine& e, eng::Key k, long long frame);
  void Gather(float dt);

  struct Seen {
    eng::Id id;
    float z;
  };
  long long nextActionFrame_ = 0;
  long long releaseFrame_ = -1;
  long long lastBossJump_ = -1000;
  long long lastPlan_ = -1;
  bool releaseKey_ = false;
  eng::Key key_ = eng::Key::Other;
  eng::Vec2 pointer_{};
  bool wasImmune_ = false;
  float shieldEnds_ = 0;
  std::vector<Seen> seen_, seenNext_;
  std::vector<lookahead::Box> hazards_;
  std::vector<lookahead::Pickup> pickups_;
  lookahead::Planner planner_;
};

}  // namespace headless
