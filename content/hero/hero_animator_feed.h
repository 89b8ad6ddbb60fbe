#pragma once
// Feeds the hero's animator a "grounded" flag from his controller, so the slide only
// starts on the ground: a slide capsule opened in mid-air reaches below the feet and
// would rest on the road at that height.
#include "engine/core/engine.h"

namespace content {

class HeroAnimatorFeed : public eng::Component {
  ENG_COMPONENT(HeroAnimatorFeed)
 public:
  void Update() override;
};

}  // namespace content
