#pragma once
// Blob shadows: a soft dark disc on the road under whatever stands, runs or flies over
// it. No shadow maps: one shared translucent mesh, drawn in a single batch.
#include "engine/core/engine.h"

namespace content::art {

// Keeps its object on the road under its parent, wherever the parent goes up or down,
// and shrinks and fades it as the parent rises (a jump, a flight), so height reads.
class GroundShadow : public eng::Component {
  ENG_COMPONENT(GroundShadow)
 public:
  float groundY = 0.f;  // the road's top
  void Start() override;
  void LateUpdate() override;

 private:
  eng::Vec3 restScale_{1, 1, 1};
  float restAlpha_ = 0.f;
};

// A shadow `size` across (x) and along (z) the street, at `local` under `parent`
// (template objects when `prototype`); with `followGround` it stays on the road
// whatever the parent's height. Returns the shadow's object.
eng::ObjectRef AddShadow(eng::ObjectRef parent, eng::Vec3 local, eng::Vec2 size, bool prototype,
                         bool followGround = false);

}  // namespace content::art
