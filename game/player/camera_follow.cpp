/*
 * Eases the camera after its target in LateUpdate and hands it to a coroutine for a short shake.
 * posCamera keeps the eased position between frames. The shake flag settles who moves the camera:
 * while it is set, LateUpdate leaves a target at z 0 or beyond to ShakeCamera, which puts the
 * camera back and clears the flag.
 */
#include "game/player/camera_follow.h"

namespace game {

eng::Ref<CameraFollow> CameraFollow::instace;

void CameraFollow::Start() { instace = eng::Ref<CameraFollow>(this); }

void CameraFollow::LateUpdate() {
  if (!target) return;
  const float dt = eng::Clock().deltaTime;
  const eng::Vec3 tp = target->position();
  eng::Object& self = object();

  // The camera rests at a fixed z here, not one measured from the target, and takes its pitch at
  // once. The case is tested before the shake flag, so it also runs during a shake.
  if (tp.z < 0.f) {
    posCamera.x = eng::Lerp(posCamera.x, 0.f, 5.f * dt);
    posCamera.y = eng::Lerp(posCamera.y, height, 5.f * dt);
    posCamera.z = distance;
    self.SetPosition(posCamera);
    eng::Vec3 e = self.eulerAngles();
    angleCam = {angle, e.y, e.z};
    self.SetEulerAngles(angleCam);
    return;
  }
  if (shake) return;

  // Sideways and height lag behind; along the track the camera keeps up at once.
  posCamera.x = eng::Lerp(posCamera.x, tp.x, 5.f * dt);
  posCamera.y = eng::Lerp(posCamera.y, tp.y + height, 5.f * dt);
  posCamera.z = tp.z + distance;
  self.SetPosition(posCamera);

  eng::Vec3 e = self.eulerAngles();
  angleCam.x = angle;
  angleCam.y = eng::Lerp(angleCam.y, 0.f, dt);
  angleCam.z = e.z;
  // Plain numeric blend of the angles, no wrapping at 360.
  self.SetEulerAngles(eng::Lerp(e, angleCam, dt));
}

void CameraFollow::Reset() {
  shake = false;
  eng::Object& self = object();
  posCamera = {0.f, height, distance};
  self.SetPosition(posCamera);
  eng::Vec3 e = self.eulerAngles();
  angleCam = {angle, e.y, e.z};
  self.SetEulerAngles(angleCam);
}

void CameraFollow::ActiveShake() {
  shake = true;
  StartCoroutine(ShakeCamera());
}

eng::Routine CameraFollow::ShakeCamera() {
  // Without a target the camera shakes where it stands.
  auto anchor = [this](const eng::Vec3& camera) {
    if (!target) return eng::Vec3{camera.x, camera.y, camera.z};
    eng::Vec3 tp = target->position();
    return eng::Vec3{camera.x, tp.y + height, tp.z + distance};
  };
  float counter = 0.f;
  while (counter <= 0.2f) {
    counter += eng::Clock().smoothDeltaTime;
    eng::Object& self = object();
    eng::Vec3 p = anchor(self.position());
    // Offsets add up, since each starts from where the camera stands: 0.03 and then 0.04 leave it
    // 0.07 aside. The loop does not write posCamera, so x can be restored from it afterwards.
    p.x += eng::Rng().Range(-0.05f, 0.05f);
    self.SetPosition(p);
    co_await eng::NextFrame{};
  }
  eng::Object& self = object();
  self.SetPosition(posCamera);
  posCamera = anchor(posCamera);
  self.SetPosition(posCamera);
  eng::Vec3 e = self.eulerAngles();
  angleCam = {angle, e.y, e.z};
  self.SetEulerAngles(angleCam);
  shake = false;
}

}  // namespace game
