#pragma once
// Draws particle effects from their description: each particle's place is a function
// of the effect's age, the clock and its own index. Plain arithmetic, no window system:
// every renderer of the game shares it.
#include <vector>

#include "engine/render/render.h"

namespace sdlgl {

// Appends particles (x, y, z, size, r, g, b, a, shape) for one playing effect at
// `origin`, tinted by `tint`. `age` is the seconds since the effect started, `time`
// the scaled clock.
void EmitEffect(const eng::ParticleEffect& effect, eng::Vec3 origin, eng::Color tint, float age,
                float time, std::vector<float>& out);

}  // namespace sdlgl
