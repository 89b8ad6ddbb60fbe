/*
 * Samples a path object's child nodes and looks for an unblocked lane beside a sampled point. A
 * builder takes position and rotation from PointAt, turns the rotation into a right vector and
 * passes both to FirstFreeLane. Its two overloads share the FirstFree loop and differ only in the
 * obstacle test: a physics query per lane, or a lookup in the probes LaneProbes gathered
 * beforehand.
 */
#include "game/track/track_path.h"

#include <algorithm>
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
  // With 4 nodes, t 0.5 gives s 1.5: halfway between nodes 1 and 2. The empty path has to return
  // first, since n - 1 would wrap around.
  float s = eng::Clamp01(t) * static_cast<float>(n - 1);
  size_t i = static_cast<size_t>(std::floor(s));
  const eng::Object& a = *path.GetChild(i);
  // Reached at t 1, and for a path of a single node, where there is no next node to blend with.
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
  // The fraction counts spans, not metres, so the distance is exact only where the nodes are
  // evenly spaced.
  PointAt(path, owner, length > 0 ? wt / length : 0.f, pos, rot);
}

namespace {
template <class Blocked>
int FirstFree(eng::Vec3 pos, eng::Vec3 right, float laneOffset, int startLane, eng::Vec3& point,
              Blocked&& blocked) {
  startLane = ((startLane % 3) + 3) % 3;  // any other start would never come round again
  int k = startLane;
  // From lane 2 the order is 2, 0, 1. When all are blocked, point still holds the last lane tried,
  // so callers must test for -1 first.
  do {
    point = pos + right * (laneOffset * static_cast<float>(k - 1));
    if (!blocked(point)) return k;
    k = (k + 1) % 3;
  } while (k != startLane);
  return -1;
}
constexpr uint32_t kObstacleMask = 1u << kObstacleLayer;
}  // namespace

int FirstFreeLane(eng::Vec3 pos, eng::Vec3 right, float laneOffset, int startLane,
                  eng::Vec3& point) {
  auto& physics = eng::Physics::Get();
  return FirstFree(pos, right, laneOffset, startLane, point, [&](eng::Vec3 p) {
    return physics.CheckSphere(p, kLaneProbeRadius, kObstacleMask);
  });
}

int FirstFreeLane(eng::SphereProbes& probes, eng::Vec3 pos, eng::Vec3 right, float laneOffset,
                  int startLane, eng::Vec3& point) {
  return FirstFree(pos, right, laneOffset, startLane, point,
                   [&](eng::Vec3 p) { return probes.Check(p, kLaneProbeRadius); });
}

eng::SphereProbes LaneProbes(const eng::Object& path, float laneOffset) {
  // Lane points sit laneOffset beside the line between the nodes, whatever its turn; a
  // probe that still reaches outside only costs a full search.
  const float room = std::fabs(laneOffset) + kLaneProbeRadius + 0.5f;
  // Starting from a real node keeps the world origin out of the box.
  const eng::Vec3 first = path.childCount() ? path.GetChild(0)->position() : path.position();
  eng::Bounds b{first, first};
  for (size_t i = 1; i < path.childCount(); ++i) {
    const eng::Vec3 p = path.GetChild(i)->position();
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  // A laneOffset of 1.5 widens the box by 2.4 on each side.
  b.min = b.min - eng::Vec3{room, room, room};
  b.max = b.max + eng::Vec3{room, room, room};
  return eng::SphereProbes(b, kObstacleMask);
}

}  // namespace game::track_path
