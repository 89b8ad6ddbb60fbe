#pragma once
// One frame of the game through a backend, the same for every platform: the device's
// events, the script's commands that are due, the tick, the picture. It never loops or
// sleeps itself, so a browser can call it from its frame callback.
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "platform/backend.h"
#include "platform/headless/script_player.h"

namespace app {

class FrameLoop {
 public:
  FrameLoop(eng::Engine& e, platform::Backend& device, std::vector<headless::InputCommand> script,
            double scriptDt, const char* program);

  // Around the tick, with the frame's number (the simulator's autopilot and testing aids).
  std::function<void(long long frame)> beforeTick, afterTick;
  // Once the device's events are in: true holds the game still this time (nothing
  // ticks, the picture is shown again). A replay being watched pauses this way.
  std::function<bool()> holdFrame;

  enum class Step {
    Ran,   // a frame was ticked and shown
    Idle,  // nobody can see the game: nothing ticked
    Quit,  // the device closed or the game asked to stop (a frame that ticked is not shown)
  };
  Step Frame(double dt);
  long long frame() const { return frame_; }
  double lastTickMs() const { return tickMs_; }

 private:
  eng::Engine& engine_;
  platform::Backend& device_;
  headless::ScriptPlayer script_;
  long long frame_ = 0;
  bool hidden_ = false;  // the device said so last frame
  double tickMs_ = 0;
};

}  // namespace app
