#include "game/track/track_path.h"

#include <cmath>

#include "engine/physics/physics.h"

namespace game::track_path {

float WorldLength(const eng::Object& path) {
  float length = 0;
  for (size_t i = 1; i < path.childCount(); ++i)
    length += eng::Distance(path.GetChild(i - 1)->position(), path.GetChild(i)->position());
  return length;
}

void PointAt(const eng::Object& path, const eng::Object& owner, float t, eng::Vec3& pos,
             eng::Quat& rot) {
  size_t n = path.childCount();
  if (n == 0) {
    pos = owner.position();
    rot = owner.rotation();
    return;
  }
  float s = eng::Clamp01(t) * static_cast<float>(n - 1);
  size_t i = static_cast<size_t>(std::floor(s));
  const eng::Object& a = *path.GetChild(i);
  if (i + 1 >= n) {
    pos = a.position();
    rot = a.rotation();
    return;
  }
  const eng::Object& b = *path.GetChild(i + 1);
  float f = s - static_cast<float>(i);
  pos = eng::Lerp(a.position(), b.position(), f);
  rot = eng::Lerp(a.rotation(), b.rotation(), f);
}

void PointAtDistance(const eng::Object& path, const eng::Object& owner, float length, float wt,
                     eng::Vec3& pos, eng::Quat& rot) {
  PointAt(path, owner, length > 0 ? wt / length : 0.f, pos, rot);
}

int FirstFreeLane(eng::Vec3 pos, eng::Vec3 right, float laneOffset, int startLane,
                  eng::Vec3& point) {
  auto& physics = eng::Physics::Get();
  const uint32_t obstacleMask = 1u << kObstacleLayer;
  startLane = ((startLane % 3) + 3) % 3;  // any other start would never come round again
  int k = startLane;
  do {
    point = pos + right * (laneOffset * static_cast<float>(k - 1));
    if (!physics.CheckSphere(point, kLaneProbeRadius, obstacleMask)) return k;
    k = (k + 1) % 3;
  } while (k != startLane);
  return -1;
}

}  // namespace game::track_path
