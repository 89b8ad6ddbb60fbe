/*
 * Starts loading scene 1 at once, with a bar but no panel.
 */
#include "game/scenes/splash_screen.h"

#include "game/scenes/loading.h"

namespace game {

void SplashScreen::Start() {
  StartLoading(*this, loading_, sceneIndex, LoadingView{{}, false, slider, progressText});
}

}  // namespace game
