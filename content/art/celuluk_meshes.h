#pragma once
// The demon's meshes: the whole figure (portraits, the story) and the parts his model
// is built from, plus what he throws.
#include <functional>
#include <map>
#include <string>

#include "engine/core/math.h"
#include "engine/render/render.h"

namespace content::art {

// Pivots of the parts in the figure, already scaled: each part mesh is built around
// its own pivot, so a rotation of its object turns it about the joint.
struct CelulukPivots {
  static constexpr float kScale = 0.92f;  // his hair would take him past 3
  static constexpr eng::Vec3 kTorso{0, 1.15f * kScale, 0};
  static constexpr eng::Vec3 kHead{0, 2.25f * kScale, 0};
  static constexpr eng::Vec3 kShoulderL{-0.4f * kScale, 2.1f * kScale, 0};
  static constexpr eng::Vec3 kShoulderR{0.4f * kScale, 2.1f * kScale, 0};
};

// "celuluk", "celuluk_legs", "celuluk_torso", "celuluk_head", "celuluk_arm_l",
// "celuluk_arm_r", "celuluk_fire", "bambu".
void AddCelulukMakers(std::map<std::string, std::function<eng::MeshRef()>>& makers);

}  // namespace content::art
