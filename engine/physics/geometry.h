#pragma once
// World-space volumes and the distance and overlap tests between them. Internal to the
// physics service.
#include <cstdint>

#include "engine/core/math.h"

namespace eng::geom {

struct Aabb {
  Vec3 lo, hi;
};

inline bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
         a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

// A box (centre, rotation, half extents) or a capsule (segment a-b, radius); a sphere
// is a capsule whose segment is a point.
struct Volume {
  enum class Kind : uint8_t { Box, Capsule } kind = Kind::Capsule;
  Vec3 c{};  // box centre
  Quat q{};  // box rotation
  Vec3 h{};  // box half extents
  bool aligned = true;
  Vec3 a{}, b{};  // capsule segment
  float r = 0;    // capsule radius
  Aabb box{};

  static Volume Box(Vec3 centre, Quat rot, Vec3 half);
  static Volume Capsule(Vec3 a, Vec3 b, float r);
  Volume Shifted(Vec3 d) const;
};

// Squared distance between segments p1-q1 and p2-q2, with the closest points.
float SegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);
// Squared distance between segment a-b and a box, with the closest points.
float SegmentBox(Vec3 a, Vec3 b, const Volume& box, Vec3& onSeg, Vec3& onBox);
bool BoxBox(const Volume& a, const Volume& b);

// Strict overlap (touching is not overlapping).
bool Overlap(const Volume& a, const Volume& b);

// How to push capsule cap out of solid: direction n (unit) and depth along it.
struct Push {
  bool hit = false;
  Vec3 n{};
  float depth = 0;
};
Push PushOut(const Volume& cap, const Volume& solid);

// The smallest distance cap must move along unit dir to stop overlapping solid
// (0 when it does not overlap).
float DepthAlong(const Volume& cap, const Volume& solid, Vec3 dir);

}  // namespace eng::geom
