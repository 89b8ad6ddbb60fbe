#pragma once
// The Celuluk's motion: his arrival, and his model's moods.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"

namespace content::boss {

// Plays on the boss's own object and moves its "Entrance" node: he falls out of the
// sky spinning, lands crouched and straightens up; the last pose holds.
eng::AnimClipRef EntranceClip(float length);
// "fight", "idle", "hit" and "die" with their clips, moving the parts below "Model".
std::vector<eng::AnimState> ModelStates();

}  // namespace content::boss
