#pragma once
// The gameplay camera: trails the hero from behind and above, shakes on request.
#include "engine/core/engine.h"

namespace game {

class CameraFollow : public eng::Component {
  ENG_COMPONENT(CameraFollow)
 public:
  eng::ObjectRef target;
  float angle = 15.f;
  float distance = -4.f;
  float height = 2.5f;

 private:
  eng::Vec3 posCamera{};
  eng::Vec3 angleCam{};
  bool shake = false;

 public:
  static eng::Ref<CameraFollow> instace;

  bool shaking() const { return shake; }

  void Start() override;
  void LateUpdate() override;

  // Snaps the camera to its resting place behind the track's origin.
  void Reset();
  void ActiveShake();

 private:
  eng::Routine ShakeCamera();
};

}  // namespace game
