#pragma once
// A built-in player that uses only the input interface: it taps through the menus,
// panels and conversations, follows the tutorial's hints, steers the hero past what it
// sees coming, goes for gong pieces, villagers and coins, and jumps at the Celuluk.
// It reads the scene (positions, layers, widgets) and never writes game state.
#include <vector>

#include "engine/core/engine.h"

namespace headless {

class Autoplay {
 public:
  void Drive(eng::Engine& e, long long frame);

  // Lane -1, 0 or 1 of a thing's x extent as the hero would meet it, or none: a bit mask.
  static int LanesOf(float x0, float x1);

  // Something ahead in one or more lanes, in the hero's frame: times from now until it
  // first touches and last touches the hero's body, and its height.
  struct Hazard {
    int lanes = 0;
    float tIn = 0, tOut = 0;
    float y0 = 0, y1 = 0;
  };
  // How the hero gets past a hazard without leaving its lane.
  enum class Pass { Jump, Slide, Dodge };
  static Pass HowToPass(const Hazard& h);

 private:
  bool PressForward(eng::Engine& e, long long frame, bool playing);
  void Steer(eng::Engine& e, long long frame);
  void Press(eng::Engine& e, eng::Key k, long long frame);
  void Gather(float dt);
  // Seconds until the lane meets something the hero cannot jump or slide past.
  float ClearFor(int lane, float within, float from = 0) const;
  // How long the hero lasts from lane at time from, with up to moves lane changes.
  float Survives(int lane, float from, int moves) const;
  // Nothing at all in the lane between t0 and t1 seconds from now.
  bool FreeDuring(int lane, float t0, float t1) const;

  struct Seen {
    eng::Id id;
    float z;
    long long frame;
  };
  long long nextActionFrame_ = 0;
  long long releaseFrame_ = -1;
  long long lastBossJump_ = -1000;
  int secondStep_ = 0;  // a two-lane dodge's second press, due by secondStepBy_
  long long secondStepBy_ = 0;
  bool releaseKey_ = false;
  eng::Key key_ = eng::Key::Other;
  eng::Vec2 pointer_{};
  long long frame_ = 0;
  std::vector<Seen> seen_, seenNext_;
  std::vector<Hazard> hazards_;
  struct Pickup {
    int lane;
    float t;
    float value;
  };
  std::vector<Pickup> pickups_;
};

}  // namespace headless
