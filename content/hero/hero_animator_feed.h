#pragma once
// Feeds the hero's animator a "grounded" flag from his controller, so the slide only
// starts on the ground: a slide capsule opened in mid-air reaches below the feet and
// would rest on the road at that height. It also drops the slide request when a jump
// cuts a slide short, or he would slide a second time on landing.
#include "engine/core/engine.h"

namespace content {

class HeroAnimatorFeed : public eng::Component {
  ENG_COMPONENT(HeroAnimatorFeed)
 public:
  void Update() override;
  void LateUpdate() override;

 private:
  bool wasSliding_ = false;
};

}  // namespace content
