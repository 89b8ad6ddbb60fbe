/*
 * Runs one frame in a fixed order: device events, an optional hold, scripted input, the timed
 * engine tick between its two hooks, then the picture.
 */
#include "platform/app/frame_loop.h"

#include <chrono>

namespace app {

FrameLoop::FrameLoop(eng::Engine& e, platform::Backend& device,
                     std::vector<headless::InputCommand> script, double scriptDt,
                     const char* program)
    : engine_(e), device_(device), script_(std::move(script), scriptDt, program) {}

FrameLoop::Step FrameLoop::Frame(double dt) {
  const platform::DeviceEvents ev = device_.PumpEvents(engine_.input);
  if (ev.quit) return Step::Quit;
  // Only the change to hidden notifies the engine; further hidden frames just idle.
  if (ev.hidden && !hidden_) engine_.NotifyHidden();
  hidden_ = ev.hidden;
  if (ev.hidden) return Step::Idle;
  // A held frame is presented but neither ticked nor counted, so the script's frame number stands
  // still meanwhile.
  if (holdFrame && holdFrame()) {
    if (engine_.quitRequested()) return Step::Quit;
    device_.Present(engine_);
    return Step::Ran;
  }
  ++frame_;
  script_.Deliver(engine_, frame_);
  if (beforeTick) beforeTick(frame_);
  const auto begin = std::chrono::steady_clock::now();
  engine_.Tick(static_cast<float>(dt));
  tickMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  if (afterTick) afterTick(frame_);
  if (engine_.quitRequested()) return Step::Quit;
  device_.Present(engine_);
  return Step::Ran;
}

}  // namespace app
