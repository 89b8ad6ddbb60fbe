#pragma once
// The main menu left alone for a while plays a demonstration run with the autopilot, as
// a shop window would; any input from the player ends it and brings the menu back.
// Nothing the demonstration does is kept: the preference store keeps what it held, and
// the run context (every run counter and static) is put back as it was.
#include <memory>

#include "autopilot/autoplay.h"
#include "engine/core/engine.h"
#include "game/core/run_context.h"
#include "game/core/scene_index.h"

namespace app {

class IdleDemo {
 public:
  static constexpr int kMenuScene = game::scenes::kMainMenu;
  explicit IdleDemo(double idleSeconds = 20.0) : idleSeconds_(idleSeconds) {}
  // Once a frame, before the tick: `playerInput` says whether the device brought any
  // input this frame.
  void BeforeTick(eng::Engine& e, long long frame, double dt, bool playerInput);
  bool running() const { return pilot_ != nullptr; }

 private:
  double idleSeconds_;
  double idle_ = 0;
  std::unique_ptr<headless::Autoplay> pilot_;
  game::RunContext before_;
};

}  // namespace app
