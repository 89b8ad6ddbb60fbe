#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "engine/core/engine.h"

namespace content {

void RegisterScenes(eng::Engine& e) { e.RegisterScene(3, GameplayScene()); }

}  // namespace content
