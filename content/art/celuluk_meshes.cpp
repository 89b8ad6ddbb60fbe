// The Celuluk: a pale demon, about 3 tall, with wild white hair, bulging eyes, fangs,
// a long tongue and clawed hands raised; a black-and-white checked cloth. Built as
// parts (legs with the cloth, torso, head with the hair, two arms) so that his model
// can move; the whole figure is the same parts in their resting places.
#include "content/art/celuluk_meshes.h"

#include <cmath>

#include "content/art/palette.h"
#include "content/art/shapes.h"

namespace content::art {

namespace {

using eng::Color;
using eng::Vec3;
using namespace palette;
using P = CelulukPivots;

void Legs(MeshBuilder& b) {
  for (float s : {-1.f, 1.f}) {
    b.Frustum({s * 0.3f, 0.05f, 0}, {s * 0.26f, 0.65f, 0.05f}, 0.12f, 0.14f, 8, kPale);
    b.Frustum({s * 0.26f, 0.65f, 0.05f}, {s * 0.24f, 1.15f, 0}, 0.14f, 0.18f, 8, kPale);
    b.Box({s * 0.3f, 0.05f, 0.1f}, {0.2f, 0.1f, 0.34f}, kPaleShade);
    for (int k = 0; k < 3; ++k)
      b.Frustum({s * 0.3f + 0.06f * static_cast<float>(k - 1), 0.05f, 0.26f},
                {s * 0.3f + 0.07f * static_cast<float>(k - 1), 0.02f, 0.36f}, 0.03f, 0.f, 4,
                kBlack);
  }
  // Poleng cloth: checks in two rows around the hips.
  const int seg = 10;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < seg; ++i) {
      const float a0 = 6.2831853f * static_cast<float>(i) / seg,
                  a1 = 6.2831853f * static_cast<float>(i + 1) / seg;
      const float y0 = 0.85f + 0.25f * static_cast<float>(row), y1 = y0 + 0.25f;
      const float r0 = 0.5f - 0.05f * static_cast<float>(row), r1 = r0 - 0.05f;
      const Color c = (i + row) % 2 ? kBlack : kWhite;
      const Vec3 p00{std::cos(a0) * r0, y0, std::sin(a0) * r0 * 0.8f},
          p10{std::cos(a1) * r0, y0, std::sin(a1) * r0 * 0.8f};
      const Vec3 p01{std::cos(a0) * r1, y1, std::sin(a0) * r1 * 0.8f},
          p11{std::cos(a1) * r1, y1, std::sin(a1) * r1 * 0.8f};
      const float am = (a0 + a1) * 0.5f;
      b.Quad(p00, p10, p11, p01, c, {std::cos(am), 0, std::sin(am)});
    }
  b.Ellipsoid({0, 1.1f, 0}, {0.42f, 0.12f, 0.34f}, 3, 10, kRed);  // sash
}

// Thin and pale, ribs showing.
void Torso(MeshBuilder& b) {
  b.Ellipsoid({0, 1.72f, 0}, {0.42f, 0.55f, 0.3f}, 6, 12, kPale);
  for (int i = 0; i < 3; ++i)
    b.Box({0, 1.6f + 0.12f * static_cast<float>(i), 0.27f},
          {0.38f - 0.04f * static_cast<float>(i), 0.025f, 0.04f}, kPaleShade);
}

// Raised, with long black claws; s is -1 for his left, 1 for his right.
void Arm(MeshBuilder& b, float s) {
  const Vec3 shoulder{s * 0.4f, 2.1f, 0}, elbow{s * 0.78f, 1.78f, 0.18f},
      hand{s * 0.9f, 2.28f, 0.45f};
  b.Ellipsoid(shoulder, {0.14f, 0.14f, 0.14f}, 4, 8, kPale);
  b.Frustum(shoulder, elbow, 0.11f, 0.09f, 8, kPale);
  b.Frustum(elbow, hand, 0.09f, 0.07f, 8, kPale);
  b.Ellipsoid(hand, {0.1f, 0.1f, 0.08f}, 4, 8, kPaleShade);
  for (int k = 0; k < 4; ++k) {
    const float spread = (static_cast<float>(k) - 1.5f) * 0.07f;
    b.Frustum(hand + Vec3{spread, 0.04f, 0.04f}, hand + Vec3{spread * 1.6f, 0.28f, 0.16f}, 0.025f,
              0.f, 4, kBlack);
  }
}

// Bulging red-rimmed eyes, fangs, a long red tongue and wild hair: locks flying out and
// up, long strands down the back.
void Head(MeshBuilder& b) {
  b.Ellipsoid({0, 2.52f, 0.04f}, {0.32f, 0.34f, 0.3f}, 6, 12, kPale);
  for (float s : {-1.f, 1.f}) {
    b.Ellipsoid({s * 0.13f, 2.6f, 0.28f}, {0.1f, 0.1f, 0.08f}, 5, 8, kWhite);
    b.Ellipsoid({s * 0.13f, 2.6f, 0.35f}, {0.045f, 0.045f, 0.03f}, 3, 6, kRed);
    b.Box({s * 0.14f, 2.73f, 0.28f}, {0.16f, 0.04f, 0.06f}, kBlack);
    b.Frustum({s * 0.09f, 2.38f, 0.3f}, {s * 0.1f, 2.22f, 0.33f}, 0.035f, 0.f, 5, kWhite);
  }
  b.Box({0, 2.38f, 0.27f}, {0.26f, 0.07f, 0.08f}, kDeepRed);
  b.Frustum({0, 2.36f, 0.33f}, {0, 1.95f, 0.42f}, 0.07f, 0.045f, 6, kRed);
  b.Ellipsoid({0, 1.94f, 0.42f}, {0.05f, 0.04f, 0.03f}, 3, 6, kRed);
  for (int i = 0; i < 34; ++i) {
    const float a = 6.2831853f * Jitter(i, 3);
    const float up = 0.2f + 0.8f * Jitter(i, 4);
    Vec3 dir{std::cos(a), up, std::sin(a) * 0.7f - 0.35f};
    dir = dir.Normalized();
    const Vec3 root = Vec3{0, 2.56f, 0} + dir * 0.26f;
    const float len = 0.35f + 0.35f * Jitter(i, 5);
    b.Frustum(root, root + dir * len, 0.07f, 0.f, 4, i % 4 ? kHair : kWhite);
  }
  for (int i = 0; i < 10; ++i) {
    const float x = -0.3f + 0.6f * static_cast<float>(i) / 9.f;
    b.Frustum({x, 2.6f, -0.18f}, {x * 1.5f, 1.45f + 0.2f * Jitter(i, 6), -0.42f}, 0.08f, 0.f, 4,
              kHair);
  }
}

// One part around its pivot (given in the scaled figure).
template <class F>
eng::MeshRef Part(const std::string& name, Vec3 pivot, F build) {
  MeshBuilder b;
  b.xf.scale = {P::kScale, P::kScale, P::kScale};
  b.xf.pos = -pivot;
  build(b);
  return b.Build(name);
}

eng::MeshRef Whole() {
  MeshBuilder b;
  b.xf.scale = {P::kScale, P::kScale, P::kScale};
  Legs(b);
  Torso(b);
  Arm(b, -1);
  Arm(b, 1);
  Head(b);
  return b.Build("celuluk");
}

// His spell flung down a lane: a ball of pale green fire, the flames streaming back
// along +z, away from where it flies.
eng::MeshRef Fire() {
  MeshBuilder b;
  const Color ghost{0.55f, 0.95f, 0.55f}, core{0.95f, 1.f, 0.8f};
  b.Ellipsoid({0, 0, 0}, {0.22f, 0.22f, 0.22f}, 5, 10, ghost);
  b.Ellipsoid({0, 0, -0.08f}, {0.13f, 0.13f, 0.12f}, 4, 8, core);
  for (int k = 0; k < 7; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 7.f;
    const Vec3 root{std::cos(a) * 0.13f, std::sin(a) * 0.13f, 0.08f};
    b.Frustum(
        root,
        root + Vec3{std::cos(a) * 0.07f, std::sin(a) * 0.07f + 0.08f, 0.4f + 0.18f * Jitter(k, 9)},
        0.1f, 0.f, 5, k % 2 ? ghost : Color{0.3f, 0.7f, 0.45f});
  }
  return b.Build("celuluk_fire");
}

// A bamboo pole lying across all three lanes, 4.6 long, with its nodes.
eng::MeshRef Bambu() {
  MeshBuilder b;
  b.Frustum({-2.3f, 0, 0}, {2.3f, 0, 0}, 0.1f, 0.09f, 8, kBamboo);
  for (int k = 0; k < 6; ++k) {
    const float x = -2.f + 0.8f * static_cast<float>(k);
    b.Frustum({x - 0.03f, 0, 0}, {x + 0.03f, 0, 0}, 0.115f, 0.115f, 8, Color{0.7f, 0.58f, 0.3f});
  }
  return b.Build("bambu");
}

}  // namespace

void AddCelulukMakers(std::map<std::string, std::function<eng::MeshRef()>>& m) {
  m["celuluk"] = Whole;
  m["celuluk_legs"] = [] { return Part("celuluk_legs", {}, Legs); };
  m["celuluk_torso"] = [] { return Part("celuluk_torso", P::kTorso, Torso); };
  m["celuluk_head"] = [] { return Part("celuluk_head", P::kHead, Head); };
  m["celuluk_arm_l"] = [] {
    return Part("celuluk_arm_l", P::kShoulderL, [](MeshBuilder& b) { Arm(b, -1); });
  };
  m["celuluk_arm_r"] = [] {
    return Part("celuluk_arm_r", P::kShoulderR, [](MeshBuilder& b) { Arm(b, 1); });
  };
  m["celuluk_fire"] = Fire;
  m["bambu"] = Bambu;
}

}  // namespace content::art
