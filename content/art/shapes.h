#pragma once
// A small kit for building low-poly meshes in code: boxes, frustums (cylinders and
// cones), ellipsoids and extruded outlines, each in one flat colour, placed through a
// transform the caller sets. Faces are flat shaded and wound counter-clockwise seen from
// outside (the runtime's convention), whatever the transform does.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"

namespace content::art {

struct Xf {
  eng::Vec3 pos{};
  eng::Quat rot{};
  eng::Vec3 scale = eng::Vec3::One();
  eng::Vec3 Point(eng::Vec3 p) const { return pos + rot * eng::Scale(scale, p); }
  eng::Vec3 Dir(eng::Vec3 d) const {
    auto inv = [](float s) { return s != 0.f ? 1.f / s : 0.f; };
    return rot * eng::Vec3{d.x * inv(scale.x), d.y * inv(scale.y), d.z * inv(scale.z)};
  }
  Xf Then(const Xf& child) const {  // child placed inside this frame
    return {Point(child.pos), (rot * child.rot).Normalized(), eng::Scale(scale, child.scale)};
  }
};

// Deterministic scatter in 0..1 for hair, leaves and stones.
float Jitter(int i, int salt);

// Shorthands for frames.
inline Xf At(eng::Vec3 p) { return {p, {}, eng::Vec3::One()}; }
inline Xf AtRot(eng::Vec3 p, float xDeg, float yDeg, float zDeg) {
  return {p, eng::Quat::Euler(xDeg, yDeg, zDeg), eng::Vec3::One()};
}

// While one lives, builders on this thread make the far-away version of what they are
// asked for: round things with about half the sides, details too small to see from afar
// left out. Nested, each makes it coarser again.
class CoarseScope {
 public:
  CoarseScope();
  ~CoarseScope();
  CoarseScope(const CoarseScope&) = delete;
  CoarseScope& operator=(const CoarseScope&) = delete;
};

bool BuildingCoarse();
int CoarseLevel();  // how many scopes deep
// The most a coarse copy moves away from the full mesh anywhere, in the mesh's units: the
// builders below add what they leave out or flatten; a maker that leaves out something
// itself says how big it is. It sets how far off the copy can take over.
void LoseDetail(float size);
float DetailLost();
void ForgetDetailLost();

class MeshBuilder {
 public:
  Xf xf;  // applied to everything added
  // The mesh stands on y = 0 and is only ever seen from above it: faces looking straight
  // down at or under y = 0 are left out (the ground hides them, or they face away).
  bool onGround = false;

  // A box's faces, for the boxes whose other faces nothing can see.
  enum Faces : unsigned {
    kBottom = 1,
    kTop = 2,
    kSidesX = 4,  // facing -x and +x
    kEndsZ = 8,   // facing -z and +z
    kAllFaces = 15
  };

  // A triangle turned so that its face looks along `outward` (in local space).
  void Tri(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Color col, eng::Vec3 outward);
  void Quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Color col, eng::Vec3 outward);

  void Box(eng::Vec3 center, eng::Vec3 size, eng::Color col, unsigned faces = kAllFaces);
  // A box whose top face is narrowed to `topScale` of the bottom (plinths, roofs).
  void Taper(eng::Vec3 center, eng::Vec3 size, float topScaleX, float topScaleZ, eng::Color col,
             unsigned faces = kAllFaces);
  // A cylinder, cone or truncated cone from `from` to `to`.
  void Frustum(eng::Vec3 from, eng::Vec3 to, float r0, float r1, int segments, eng::Color col,
               bool caps = true);
  void Ellipsoid(eng::Vec3 center, eng::Vec3 radii, int rings, int segments, eng::Color col);
  // An outline in the local xy plane extruded along z over `depth`, centred on z = 0.
  void Extrude(const std::vector<eng::Vec2>& outline, float depth, eng::Color col);

  // Runs f with `frame` applied inside the current transform.
  template <class F>
  void With(const Xf& frame, F f) {
    Xf saved = xf;
    xf = xf.Then(frame);
    f();
    xf = saved;
  }

  size_t triangles() const { return mesh_.indices.size() / 3; }
  eng::MeshRef Build(const std::string& name);

 private:
  bool TooSmall(eng::Vec3 extent) const;  // in local units, under the current transform
  // Which closed shape each triangle bounds (0: an open one), so that a face lying on
  // another shape's face, looking into it, can be left out: it can never be seen.
  struct Closed {
    MeshBuilder& b;
    explicit Closed(MeshBuilder& b, bool closed) : b(b) { b.solid_ = closed ? ++b.solids_ : 0; }
    ~Closed() { b.solid_ = 0; }
  };
  std::vector<bool> Hidden() const;
  int solid_ = 0, solids_ = 0;
  std::vector<int> solidOf_;
  eng::Mesh mesh_;
};

}  // namespace content::art
