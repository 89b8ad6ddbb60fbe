// The particle system's play state and the main camera.
#include "engine/render/render.h"

#include <algorithm>
#include <cmath>

namespace eng {

// ---------------------------------------------------------------- ParticleSystem

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// An effect on an object that goes dark is gone; it starts afresh when shown again.
void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Play() {
  if (!isActiveAndEnabled()) {
    LOG_DEBUG("particles '", effect ? effect->name : "", "': cannot play while inactive");
    return;
  }
  if (isPlaying()) return;
  playing_ = true;
  start_ = Clock().time;
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::time() const {
  return playing_ ? static_cast<float>(Clock().time - start_) : 0.f;
}

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  // The same allowance as timed waits, for frame times that do not sum exactly.
  return loop || Clock().time - start_ + 1e-6 < duration;
}

// ---------------------------------------------------------------- Camera

Ref<Camera> Camera::main;

float Camera::VerticalFieldOfView(float aspect) const {
  if (horizontalFieldOfView <= 0.f || !(aspect > 0.f)) return std::clamp(fieldOfView, 1.f, 170.f);
  const float h = std::clamp(horizontalFieldOfView, 1.f, 170.f) * kDeg2Rad;
  return std::clamp(2.f * std::atan(std::tan(h * 0.5f) / aspect) / kDeg2Rad, 1.f, 170.f);
}

void Camera::OnEnable() {
  // A handle left over from an earlier engine reads null: generations are process-wide.
  if (!main) main = Ref<Camera>(this);
}

void Camera::OnDisable() {
  if (main.id() == id()) main.Reset();
}

void Camera::OnDestroy() {
  if (main.id() == id()) main.Reset();
}

}  // namespace eng
