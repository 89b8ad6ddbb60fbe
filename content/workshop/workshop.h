#pragma once
// The workshop: the earlier track builders side by side, running by themselves. It
// sits outside the game's scene table and is reached only by asking for its index.
#include "engine/core/engine.h"
#include "game/core/scene_index.h"

namespace content::workshop {

constexpr int kWorkshopScene = game::scenes::kWorkshop;

eng::SceneDef WorkshopScene();

// A canvas above every other with the smoothed frame rate at its bottom centre.
eng::ObjectRef BuildFpsOverlay();

}  // namespace content::workshop
