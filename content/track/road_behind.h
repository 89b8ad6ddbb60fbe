#pragma once
#include "engine/core/engine.h"

namespace content::track {

// The street behind the hero when a run starts, so the camera, which sits behind him,
// does not look back onto bare fields. It leaves with the track and goes once out of
// sight; from then on the chunks cover the road under the camera.
class RoadBehind : public eng::Component {
  ENG_COMPONENT(RoadBehind)
 public:
  float removeBelowZ = -80.f;
  void Update() override;
};

}  // namespace content::track
