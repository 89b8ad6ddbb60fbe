#pragma once
// The story's moves: the camera's ride into the village and the Celuluk's rising.
#include "engine/anim/animator.h"

namespace content {

eng::Vec3 StoryCameraStart();
// "Story": one pass, the camera from the village gate to where the demon rises.
eng::AnimState StoryCameraState();
// "Celuluk_SpawnAnim": one pass, the demon rising out of the street.
eng::AnimState CelulukSpawnState();
// "CreditAnimation": one pass, the roll from below the screen to above it.
eng::AnimState CreditRollState();

}  // namespace content
