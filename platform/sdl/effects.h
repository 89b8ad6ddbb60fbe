#pragma once
// Particle effects drawn without per-particle state: each particle's place is a function
// of the effect's age and its own index, so effects need no simulation and pause with
// the scaled clock.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace sdlgl {

// Appends particles (x, y, z, size, r, g, b, a, shape) for one playing effect: "sparks",
// "shield", "stars", "magic" or "rescue" (anything else draws as sparks). `age` is the
// seconds since the effect started, `time` the scaled clock.
void EmitEffect(const std::string& effect, eng::Vec3 origin, eng::Color tint, float age, float time,
                std::vector<float>& out);

}  // namespace sdlgl
