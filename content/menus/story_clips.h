#pragma once
// The moves of the scenes around the run, as animator states carrying their clips.
#include <memory>

#include "engine/anim/animator.h"

namespace content {

// A controller of one state, which it starts in.
std::shared_ptr<const eng::AnimatorController> OneState(const char* controller,
                                                        eng::AnimState state);

eng::Vec3 StoryCameraStart();
// "Story": one pass, the camera from outside the village to where the demon rises.
eng::AnimState StoryCameraState();
// "Celuluk_SpawnAnim": one pass, the demon rising out of the street ("Visual" below him).
eng::AnimState CelulukSpawnState();
// "CreditAnimation": one pass, the roll ("creditPanel/Roll" below the canvas) from below
// the screen until its last line rests in the middle.
eng::AnimState CreditRollState(float rollLength);
// "MenuCamera": a slow sway from side to side, looking down the street at Barong.
eng::AnimState MenuCameraState();
eng::Vec3 MenuCameraStart();

}  // namespace content
