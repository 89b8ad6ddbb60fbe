#pragma once
// The scenes around the run: splash (0), main menu (1), story (2), credits (4).
#include "engine/core/engine.h"

namespace content {

eng::SceneDef SplashScene();
eng::SceneDef MainMenuScene();
eng::SceneDef StoryScene();
eng::SceneDef CreditsScene();

}  // namespace content
