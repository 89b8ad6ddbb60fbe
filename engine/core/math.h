/*
 * Value types for positions, rotations and colours, with the arithmetic that joins them. Rotations
 * are quaternions: they are built from an axis and angle, Euler angles or a look direction,
 * combined by multiplication and applied to a Vec3 with the same operator. Rotating and inverting
 * assume unit length, which the builders here provide to within rounding. Degenerate input mostly
 * falls back to a fixed value, such as a zero vector or the identity, instead of dividing by zero.
 */
#pragma once
// Small vector maths in the conventions the game code was designed against:
// left-handed, y up, z forward, angles in degrees where a designer sees them.
#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
// t is clamped, so the blend does not run past a or b: Lerp(0, 10, 1.5) gives 10.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison of each component, with no tolerance for rounding.
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrLength() const { return x * x + y * y + z * z; }
  // A vector too short to have a usable direction becomes zero, which callers such as LookRotation
  // test for.
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// With these axes Cross(Up, Forward) is Right and Cross(Right, Up) is Forward; swapping the
// arguments flips the sign.
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Per-axis division where a zero axis gives 0 rather than infinity (a flattened parent).
inline Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return y != 0.f ? x / y : 0.f; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}

// Steps from current towards target by at most maxDelta, arriving exactly.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = d.Length();
  // The length test for zero still matters when maxDelta is negative, as the division below would
  // otherwise be by zero. From x = 0 towards x = 10 with maxDelta 3, the result is x = 3.
  if (len <= maxDelta || len == 0.f) return target;
  return current + d / len * maxDelta;
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  bool operator==(const Quat&) const = default;

  // The right-hand rotation is applied first: (a * b) * v equals a * (b * v). The order matters,
  // since rotations do not commute in general.
  Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Gives the same result as q * v * inverse(q) with fewer multiplications, but only for a unit
  // quaternion.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.f;
    return v + t * w + Cross(u, t);
  }
  // This is the conjugate, which equals the inverse only at unit length.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Identity();
  }

  // A quaternion holds half the angle. 90 degrees about Up gives about (0, 0.707, 0, 0.707), which
  // turns Forward into Right. A zero axis leaves vectors unrotated.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation about z first, then x, then y (the order designers' Euler angles mean).
  // (The product written out: posed parts turn through it every frame.)
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    const float h = 0.5f * kDeg2Rad;
    const float sx = std::sin(xDeg * h), cx = std::cos(xDeg * h);
    const float sy = std::sin(yDeg * h), cy = std::cos(yDeg * h);
    const float sz = std::sin(zDeg * h), cz = std::cos(zDeg * h);
    const float ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;  // y then x
    // The y-then-x product times a pure z rotation (0, 0, sz, cz); the terms with its zero x and y
    // are left out.
    return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Inverse of Euler(); each angle in [0, 360).
  Vec3 EulerAngles() const;

  // Rotation whose forward (+z) looks along dir, with up as close to `up` as possible.
  static Quat LookRotation(Vec3 dir, Vec3 up = Vec3::Up());
};

inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Normalised linear blend, taking the short way round.
inline Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation, so a negative dot means the blend would take the long way;
  // negating b avoids that.
  if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .Normalized();
}

inline Vec3 Quat::EulerAngles() const {
  // q = qy * qx * qz; recover x from the rotated forward axis' y component.
  Quat q = Normalized();
  // fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to exactly
  // 360, which the last test brings back to 0.
  auto wrap = [](float d) {
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 360.f) d -= 360.f;
    return d;
  };
  float sinx = 2.f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value just past 1, where asin would return NaN.
  sinx = std::clamp(sinx, -1.f, 1.f);
  float ex, ey, ez;
  // Within about a quarter of a degree of looking straight up or down, y and z turn about nearly
  // the same axis and cannot be told apart, so z is set to 0 and y takes the whole turn.
  if (std::fabs(sinx) > 0.99999f) {
    ex = std::asin(sinx);
    ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    // asin covers only -90 to 90, so the angles may differ from those given to Euler while the
    // rotation is the same: (100, 0, 0) comes back as about (80, 180, 180).
    ex = std::asin(sinx);
    ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
  }
  return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

inline Quat Quat::LookRotation(Vec3 dir, Vec3 up) {
  Vec3 f = dir.Normalized();
  if (f.SqrLength() == 0) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  // dir is parallel to up, so the cross product gives no sideways axis and a fixed one stands in.
  // Looking along Up with the default up gives u = (0, 0, -1).
  if (r.SqrLength() == 0) r = Vec3::Right();
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch takes a component that is well away from zero from the square root and divides by
  // s, four times that component. The identity has trace 3, so s = 4 and w = 1. A half turn about
  // y has trace -1 and m11 = 1, so the third branch gives s = 4 and y = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

struct Color {
  // The default is opaque white.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  // Maps 0 to 0 and 255 to 1 without clamping, so 510 would give 2.
  static constexpr Color RGBA8(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  bool operator==(const Color&) const = default;
};

}  // namespace eng
