/*
 * Copies source's material colour onto each listed part in the late update.
 */
#include "content/track/villager_tint.h"

namespace content::track {

void VillagerTint::LateUpdate() {
  const eng::Color c = source->material.color;
  for (const auto& p : parts) p->material.color = c;
}

}  // namespace content::track
