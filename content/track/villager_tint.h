#pragma once
// A villager is drawn in parts, but the game greys or brightens one renderer: the other
// parts take its colour after every frame's updates, before it is drawn.
#include <vector>

#include "engine/render/render.h"

namespace content::track {

class VillagerTint : public eng::Component {
  ENG_COMPONENT(VillagerTint)
 public:
  eng::Ref<eng::Renderer> source;
  std::vector<eng::Ref<eng::Renderer>> parts;
  void LateUpdate() override;
};

}  // namespace content::track
