#include "autopilot/idle_demo.h"

namespace app {

void IdleDemo::BeforeTick(eng::Engine& e, long long frame, double dt, bool playerInput) {
  if (pilot_) {
    if (!playerInput) {
      pilot_->Drive(e, frame);
      return;
    }
    // The player is back: the menu as it was, and the profile as it was.
    pilot_.reset();
    e.prefs.EndScratch();
    before_.Restore();
    e.time.timeScale = 1;
    e.LoadScene(kMenuScene);
    idle_ = 0;
    return;
  }
  if (playerInput || e.activeScene() != kMenuScene) {
    idle_ = 0;
    return;
  }
  idle_ += dt;
  if (idle_ < idleSeconds_) return;
  e.prefs.BeginScratch();
  before_ = game::RunContext::Capture();
  pilot_ = std::make_unique<headless::Autoplay>();
  pilot_->Drive(e, frame);
}

}  // namespace app
