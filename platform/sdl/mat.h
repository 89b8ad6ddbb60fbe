#pragma once
// Column-major 4x4 matrices for GL, in the runtime's conventions: left-handed, y up,
// z forward. The projection maps view-space +z (ahead of the camera) into GL's clip space.
#include <cmath>

#include "engine/core/math.h"

namespace sdlgl {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
        r.at(i, j) = s;
      }
    return r;
  }
};

// World = T * R * S, the same composition the runtime uses for positions.
inline Mat4 Trs(eng::Vec3 p, eng::Quat q, eng::Vec3 s) {
  eng::Vec3 cx = q * eng::Vec3{s.x, 0, 0}, cy = q * eng::Vec3{0, s.y, 0},
            cz = q * eng::Vec3{0, 0, s.z};
  Mat4 r;
  r.at(0, 0) = cx.x, r.at(1, 0) = cx.y, r.at(2, 0) = cx.z;
  r.at(0, 1) = cy.x, r.at(1, 1) = cy.y, r.at(2, 1) = cy.z;
  r.at(0, 2) = cz.x, r.at(1, 2) = cz.y, r.at(2, 2) = cz.z;
  r.at(0, 3) = p.x, r.at(1, 3) = p.y, r.at(2, 3) = p.z;
  return r;
}

// Inverse of a camera's placement (no scale).
inline Mat4 View(eng::Vec3 p, eng::Quat q) {
  eng::Vec3 r = q * eng::Vec3::Right(), u = q * eng::Vec3::Up(), f = q * eng::Vec3::Forward();
  Mat4 v;
  v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -eng::Dot(r, p);
  v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -eng::Dot(u, p);
  v.at(2, 0) = f.x, v.at(2, 1) = f.y, v.at(2, 2) = f.z, v.at(2, 3) = -eng::Dot(f, p);
  return v;
}

inline Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  float f = 1.f / std::tan(fovYDeg * eng::kDeg2Rad * 0.5f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (zFar + zNear) / (zFar - zNear);
  r.at(2, 3) = -2.f * zFar * zNear / (zFar - zNear);
  r.at(3, 2) = 1.f;
  r.at(3, 3) = 0.f;
  return r;
}

}  // namespace sdlgl
