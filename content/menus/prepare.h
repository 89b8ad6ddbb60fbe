#pragma once
// A scene's preparation as steps an asynchronous load spreads over frames: each step
// makes one asset the scene draws or plays (a mesh, a sprite, a sound), so the bar
// moves as the work is done. Sprites and sounds are made in the background; their steps
// wait for them (or make them, if the background has not got that far). Assets are made
// once per run; a later load finds them ready and its steps cost next to nothing.
#include <initializer_list>
#include <vector>

#include "engine/core/engine.h"

namespace content {

struct SceneAssets {
  std::initializer_list<const char*> meshes, sprites, sounds;
};

std::vector<eng::PrepareStep> PrepareSteps(const SceneAssets& assets);

}  // namespace content
