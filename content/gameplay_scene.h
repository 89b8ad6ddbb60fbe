#pragma once
#include "engine/core/engine.h"

namespace content {

// Build index 3: the run.
eng::SceneDef GameplayScene();

}  // namespace content
