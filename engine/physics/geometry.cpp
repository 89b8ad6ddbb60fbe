// Boxes and capsules in world space: overlap, push-out and depth along an axis.
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::geom {

namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Get(Vec3 v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }
Vec3 Axis(int k) { return k == 0 ? Vec3::Right() : (k == 1 ? Vec3::Up() : Vec3::Forward()); }
Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Tests only the vector part, so w near -1 passes as well, which is the same rotation. It expects
// a unit quaternion.
bool IsIdentity(Quat q) {
  return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f && std::fabs(q.z) < 1e-6f;
}

Vec3 ClampToBox(Vec3 p, Vec3 h) {
  return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

}  // namespace

Volume Volume::Box(Vec3 centre, Quat rot, Vec3 half) {
  Volume v;
  v.kind = Kind::Box;
  v.c = centre;
  v.q = rot;
  // A mirrored scale can make a half extent negative. ClampToBox needs them non-negative, because
  // std::clamp is undefined when the lower bound exceeds the upper.
  v.h = Abs(half);
  v.aligned = IsIdentity(rot);
  Vec3 ext = v.h;
  if (!v.aligned) {
    // Each turned axis adds its share to every world axis. Half extents (2, 1, 1) turned 45
    // degrees about up reach 0.707 * 2 + 0.707 * 1 = 2.12 along x.
    Vec3 ax = Abs(rot * Vec3::Right()), ay = Abs(rot * Vec3::Up()), az = Abs(rot * Vec3::Forward());
    ext = ax * v.h.x + ay * v.h.y + az * v.h.z;
  }
  v.box = {centre - ext, centre + ext};
  return v;
}

Volume Volume::Capsule(Vec3 a, Vec3 b, float r) {
  Volume v;
  v.kind = Kind::Capsule;
  v.a = a;
  v.b = b;
  v.r = std::max(r, 0.f);
  Vec3 e{v.r, v.r, v.r};
  v.box = {Min(a, b) - e, Max(a, b) + e};
  return v;
}

// Moves the fields of both kinds, so no switch on kind is needed. Rotation, half extents and
// radius don't change under a shift, and the world box is moved rather than worked out again.
Volume Volume::Shifted(Vec3 d) const {
  Volume v = *this;
  v.c += d;
  v.a += d;
  v.b += d;
  v.box.lo += d;
  v.box.hi += d;
  return v;
}

// Finds the best s on the first segment, derives t on the second from it, and works s out again if
// t had to be clamped. Segments of no length, such as a sphere's, are handled apart because a or e
// would be a zero divisor.
float SegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  constexpr float kEps = 1e-12f;
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    c1 = p1;
    c2 = p2;
    return Dot(c1 - c2, c1 - c2);
  }
  if (a <= kEps) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    float c = Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      float b = Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments make denom vanish. Any s is then as good a start, so 0 is taken and the
      // clamping of t below corrects it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return Dot(c1 - c2, c1 - c2);
}

// Works in the box's own frame, where the box is centred on the origin and clamping gives its
// nearest point, then turns both points back to world space. Returns 0 when the segment reaches
// into the box.
float SegmentBox(Vec3 a, Vec3 b, const Volume& box, Vec3& onSeg, Vec3& onBox) {
  Quat inv = box.q.Inverse();
  Vec3 p = box.aligned ? a - box.c : inv * (a - box.c);
  Vec3 d = (box.aligned ? b - box.c : inv * (b - box.c)) - p;
  const Vec3 h = box.h;
  // The squared distance along the segment is convex and quadratic between the
  // parameters where the segment crosses a face plane: minimise on each piece.
  float ts[8];
  // Two ends plus at most two plane crossings on each of three axes fill the eight places exactly.
  int n = 0;
  ts[n++] = 0.f;
  ts[n++] = 1.f;
  for (int k = 0; k < 3; ++k) {
    float dk = Get(d, k);
    if (std::fabs(dk) < 1e-12f) continue;
    for (float bound : {-Get(h, k), Get(h, k)}) {
      float t = (bound - Get(p, k)) / dk;
      if (t > 0.f && t < 1.f) ts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight: insertion sort
    for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
  float best = std::numeric_limits<float>::max();
  float bestT = 0;
  for (int i = 0; i + 1 < n; ++i) {
    float t0 = ts[i], t1 = ts[i + 1];
    // No face plane is crossed within a piece, so its midpoint tells for the whole piece which
    // axes lie outside the box and against which face.
    float tm = 0.5f * (t0 + t1);
    float A = 0, B = 0;
    for (int k = 0; k < 3; ++k) {
      float v = Get(p, k) + tm * Get(d, k);
      float bound;
      if (v > Get(h, k)) {
        bound = Get(h, k);
      } else if (v < -Get(h, k)) {
        bound = -Get(h, k);
      } else {
        continue;
      }
      A += Get(d, k) * Get(d, k);
      B += Get(d, k) * (Get(p, k) - bound);
    }
    // The minimum of the summed squares is at -B / A. With h.x = 1, p.x = -3 and d.x = 4, the
    // first piece has A = 16 and B = 4 * (-3 + 1) = -8, so t = 0.5, just where the segment meets
    // the face. When A is 0 the distance is constant over the piece and its start will do.
    float t = A > 1e-20f ? std::clamp(-B / A, t0, t1) : t0;
    Vec3 pt = p + d * t;
    Vec3 q = ClampToBox(pt, h);
    float dist2 = Dot(pt - q, pt - q);
    if (dist2 < best) {
      best = dist2;
      bestT = t;
    }
  }
  Vec3 pt = p + d * bestT;
  Vec3 q = ClampToBox(pt, h);
  if (box.aligned) {
    onSeg = pt + box.c;
    onBox = q + box.c;
  } else {
    onSeg = box.c + box.q * pt;
    onBox = box.c + box.q * q;
  }
  return best;
}

bool BoxBox(const Volume& A, const Volume& B) {
  if (!Overlaps(A.box, B.box)) return false;
  if (A.aligned && B.aligned) {
    // The world boxes are the volumes; touching faces do not count.
    return A.box.lo.x < B.box.hi.x && B.box.lo.x < A.box.hi.x && A.box.lo.y < B.box.hi.y &&
           B.box.lo.y < A.box.hi.y && A.box.lo.z < B.box.hi.z && B.box.lo.z < A.box.hi.z;
  }
  // Separating axes: three faces of each box and the nine edge pairs.
  Vec3 ua[3], ub[3];
  for (int k = 0; k < 3; ++k) {
    ua[k] = A.q * Axis(k);
    ub[k] = B.q * Axis(k);
  }
  float R[3][3], AR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(ua[i], ub[j]);
      // Parallel edges have a zero cross product, so without this margin the edge test would
      // compare 0 >= 0 and report overlapping boxes as apart.
      AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  Vec3 tw = B.c - A.c;
  float t[3] = {Dot(tw, ua[0]), Dot(tw, ua[1]), Dot(tw, ua[2])};
  float ha[3] = {A.h.x, A.h.y, A.h.z}, hb[3] = {B.h.x, B.h.y, B.h.z};
  for (int i = 0; i < 3; ++i) {
    float ra = ha[i], rb = hb[0] * AR[i][0] + hb[1] * AR[i][1] + hb[2] * AR[i][2];
    if (std::fabs(t[i]) >= ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * AR[0][j] + ha[1] * AR[1][j] + ha[2] * AR[2][j], rb = hb[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >= ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The edge axes are not normalised. Distance and radii carry the same length factor, so the
      // comparison still holds.
      float ra = ha[i1] * AR[i2][j] + ha[i2] * AR[i1][j];
      float rb = hb[j1] * AR[i][j2] + hb[j2] * AR[i][j1];
      float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      if (dist >= ra + rb) return false;
    }
  }
  return true;
}

// Compares squared distances to avoid a root. The strict test also means that a sphere or capsule
// of radius 0 overlaps nothing.
bool Overlap(const Volume& a, const Volume& b) {
  if (!Overlaps(a.box, b.box)) return false;
  using K = Volume::Kind;
  Vec3 c1, c2;
  if (a.kind == K::Capsule && b.kind == K::Capsule) {
    float rr = a.r + b.r;
    return SegmentSegment(a.a, a.b, b.a, b.b, c1, c2) < rr * rr;
  }
  if (a.kind == K::Capsule) return SegmentBox(a.a, a.b, b, c1, c2) < a.r * a.r;
  if (b.kind == K::Capsule) return SegmentBox(b.a, b.b, a, c1, c2) < b.r * b.r;
  return BoxBox(a, b);
}

// Reads cap's segment and radius without checking its kind, so cap must be a capsule. The
// direction points from solid towards cap.
Push PushOut(const Volume& cap, const Volume& solid) {
  Push out;
  if (!Overlaps(cap.box, solid.box)) return out;
  Vec3 onCap, onSolid;
  float reach;
  float dist2;
  if (solid.kind == Volume::Kind::Capsule) {
    reach = cap.r + solid.r;
    dist2 = SegmentSegment(cap.a, cap.b, solid.a, solid.b, onCap, onSolid);
  } else {
    reach = cap.r;
    dist2 = SegmentBox(cap.a, cap.b, solid, onCap, onSolid);
  }
  if (dist2 >= reach * reach) return out;
  out.hit = true;
  float dist = std::sqrt(dist2);
  // Below this distance the closest points give no dependable direction, and dividing by it could
  // blow up. Otherwise a reach of 0.5 at distance 0.3 gives a depth of 0.2.
  if (dist > 1e-5f) {
    out.n = (onCap - onSolid) / dist;
    out.depth = reach - dist;
    return out;
  }
  if (solid.kind == Volume::Kind::Capsule) {
    // Axes cross: lift it off, the usual way out for a character.
    out.n = Vec3::Up();
    out.depth = reach;
    return out;
  }
  // The capsule's core is inside the box: take the box face needing the least travel.
  Quat inv = solid.q.Inverse();
  Vec3 la = inv * (cap.a - solid.c), lb = inv * (cap.b - solid.c);
  float best = std::numeric_limits<float>::max();
  for (int k = 0; k < 3; ++k) {
    float lo = std::min(Get(la, k), Get(lb, k)) - cap.r;
    float hi = std::max(Get(la, k), Get(lb, k)) + cap.r;
    // Travel needed to bring the whole capsule past the positive face or the negative one. With
    // half extent 1, both ends at 0.8 and radius 0.3, lo is 0.5 and hi is 1.1, so up is 0.5 and
    // down is 2.1. On a tie the earlier axis and the positive side win.
    float up = Get(solid.h, k) - lo, down = hi + Get(solid.h, k);
    if (up < best) {
      best = up;
      out.n = solid.q * Axis(k);
    }
    if (down < best) {
      best = down;
      out.n = -(solid.q * Axis(k));
    }
  }
  out.depth = best;
  return out;
}

float DepthAlong(const Volume& cap, const Volume& solid, Vec3 dir) {
  if (!Overlap(cap, solid)) return 0.f;
  // Moving a convex volume along a line, the overlap is one interval: bisect its end.
  Vec3 span = (cap.box.hi - cap.box.lo) + (solid.box.hi - solid.box.lo);
  // For a unit dir this distance parts the two world boxes on at least one axis, so hi starts
  // clear of solid. A longer or shorter dir would break that and the meaning of the result.
  float lo = 0.f, hi = std::fabs(Dot(span, Abs(dir))) + 1e-3f;
  for (int i = 0; i < 24 && hi - lo > 1e-6f; ++i) {
    float mid = 0.5f * (lo + hi);
    // Keeps lo overlapping and hi clear. A range of 4 falls below the 1e-6 limit after 22
    // halvings.
    if (Overlap(cap.Shifted(dir * mid), solid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  // The clear end is returned, not the middle, so moving by the result leaves no overlap behind.
  return hi;
}

}  // namespace eng::geom
