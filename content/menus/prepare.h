#pragma once
// A scene's preparation as steps an asynchronous load spreads over frames: each step
// builds one asset the scene draws or plays (a mesh, a sprite, a sound), so the bar
// moves as the work is done. Assets are built once per run; a later load finds them
// ready and its steps cost next to nothing.
#include <functional>
#include <initializer_list>
#include <vector>

namespace content {

struct SceneAssets {
  std::initializer_list<const char*> meshes, sprites, sounds;
};

std::vector<std::function<void()>> PrepareSteps(const SceneAssets& assets);

}  // namespace content
