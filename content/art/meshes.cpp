// The game's meshes, built from simple shapes. Sizes follow the shared layout: the hero
// about 1 x 1.5 x 1.6 with his origin at his feet, obstacles standing on y = 0, pickups
// centred on their origin, the road 4.8 wide from z 0 to 18.
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "content/art/celuluk_meshes.h"
#include "content/art/library.h"
#include "content/art/palette.h"
#include "content/art/shapes.h"
#include "engine/core/log.h"

namespace content::art {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using namespace palette;

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A kettle gong (reyong, trompong): a low bronze pot with a raised boss, standing on y.
void Kettle(MeshBuilder& b, Vec3 at, float r) {
  b.Frustum(at, at + Vec3{0, r * 0.45f, 0}, r, r * 0.92f, 10, kBronze);
  b.Frustum(at + Vec3{0, r * 0.45f, 0}, at + Vec3{0, r * 0.55f, 0}, r * 0.92f, r * 0.45f, 10,
            kDarkBronze);
  b.Ellipsoid(at + Vec3{0, r * 0.6f, 0}, {r * 0.35f, r * 0.3f, r * 0.35f}, 4, 8, kGold);
}

// A hanging gong facing +z: bronze disc, rim and boss.
void HangingGong(MeshBuilder& b, Vec3 c, float r, Color body) {
  b.Frustum(c + Vec3{0, 0, -r * 0.12f}, c + Vec3{0, 0, r * 0.12f}, r, r, 18, Shade(body, 0.8f));
  b.Frustum(c + Vec3{0, 0, r * 0.12f}, c + Vec3{0, 0, r * 0.16f}, r * 0.85f, r * 0.8f, 18, body);
  b.Ellipsoid(c + Vec3{0, 0, r * 0.2f}, {r * 0.28f, r * 0.28f, r * 0.18f}, 4, 10, kGold);
}

eng::MeshRef Cube(const std::string& name) {
  MeshBuilder b;
  b.Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
  return b.Build(name);
}

eng::MeshRef Sphere(const std::string& name) {
  MeshBuilder b;
  b.Ellipsoid({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 8, 12, {1, 1, 1});
  return b.Build(name);
}

// A model drawn as rigid parts: each part's geometry is written in the whole model's
// coordinates; `joint` is where its origin sits, in those coordinates.
struct PartDef {
  RigPart part;
  Vec3 joint;
  std::function<void(MeshBuilder&)> draw;
};

eng::MeshRef WholeMesh(const std::string& name, const std::vector<PartDef>& parts, Vec3 stretch) {
  MeshBuilder b;
  b.xf.scale = stretch;
  for (const PartDef& d : parts) d.draw(b);
  return b.Build(name);
}

// One part with its joint at the origin; parts that name the same mesh share it.
eng::MeshRef PartMesh(const std::string& mesh, const std::vector<PartDef>& parts, Vec3 stretch) {
  for (const PartDef& d : parts) {
    if (d.part.mesh != mesh) continue;
    MeshBuilder b;
    b.xf.pos = -eng::Scale(stretch, d.joint);
    b.xf.scale = stretch;
    d.draw(b);
    return b.Build(mesh);
  }
  return Cube(mesh);
}

// The parts with their joints relative to their parents' joints.
std::vector<RigPart> Rig(const std::vector<PartDef>& parts, Vec3 stretch) {
  std::vector<RigPart> out;
  auto jointOf = [&](const std::string& name) {
    for (const PartDef& d : parts)
      if (d.part.name == name) return eng::Scale(stretch, d.joint);
    return Vec3{};
  };
  for (const PartDef& d : parts) {
    RigPart p = d.part;
    p.joint = eng::Scale(stretch, d.joint) - (p.parent.empty() ? Vec3{} : jointOf(p.parent));
    out.push_back(p);
  }
  return out;
}

// Barong: a lion-like sacred beast in red, gold and white, on four legs, facing +z.
// Drawn as rigid parts (see BarongRig) so clips can pose him; each part below is
// written in the whole model's coordinates, before the model's slight stretch in z.
constexpr Vec3 kBarongStretch{1, 1, 0.92f};  // drawn a little long; 1.6 from nose to tail

// A leg standing on y = 0 at (x, z): red with a white shaggy cuff and a gold anklet.
void BarongLeg(MeshBuilder& b, float x, float z) {
  b.Frustum({x, 0.0f, z}, {x, 0.09f, z}, 0.12f, 0.12f, 8, kGold);
  b.Frustum({x, 0.09f, z}, {x, 0.66f, z}, 0.09f, 0.12f, 8, kRed);
  b.Frustum({x, 0.16f, z}, {x, 0.4f, z}, 0.15f, 0.13f, 8, kWhite);
}

// Body: red, a gold saddle cloth with mirrors, a white fringe hanging at each side.
void BarongBody(MeshBuilder& b) {
  b.Ellipsoid({0, 0.86f, -0.05f}, {0.38f, 0.3f, 0.62f}, 6, 12, kRed);
  b.Taper({0, 1.08f, -0.08f}, {0.5f, 0.12f, 0.8f}, 0.8f, 0.85f, kGold);
  for (int i = 0; i < 4; ++i) {
    const float z = -0.38f + 0.22f * static_cast<float>(i);
    b.Box({0, 1.15f, z}, {0.16f, 0.04f, 0.1f}, kMirror);
    for (float s : {-1.f, 1.f}) b.Box({s * 0.3f, 1.0f, z}, {0.06f, 0.12f, 0.12f}, kDarkGold);
  }
  for (int i = 0; i < 9; ++i) {
    const float z = -0.6f + 0.14f * static_cast<float>(i);
    for (float s : {-1.f, 1.f}) {
      const Vec3 top{s * 0.36f, 0.86f, z};
      b.Frustum(top, top + Vec3{s * 0.06f, -0.32f - 0.06f * Jitter(i, s > 0 ? 1 : 2), 0}, 0.07f,
                0.0f, 5, i % 2 ? kWhite : Shade(kWhite, 0.85f));
    }
  }
  // Seen from behind for the whole run: a curtain of white hair over his rump, under
  // a row of gold plates on the saddle's back edge.
  for (int i = 0; i < 7; ++i) {
    const float x = -0.27f + 0.09f * static_cast<float>(i);
    const Vec3 root{x, 1.0f - 0.5f * x * x, -0.6f + 0.5f * x * x};
    b.Frustum(root, root + Vec3{x * 0.25f, -0.42f - 0.08f * Jitter(i, 3), -0.1f}, 0.075f, 0.f, 5,
              i % 2 ? kWhite : Shade(kWhite, 0.85f));
  }
  for (int i = 0; i < 5; ++i) {
    const float x = -0.2f + 0.1f * static_cast<float>(i);
    b.With(AtRot({x, 1.06f, -0.5f}, -20, 0, 0), [&] {
      b.Extrude({{-0.045f, 0.f}, {0.045f, 0.f}, {0.f, -0.1f}}, 0.03f, kGold);
    });
  }
}

// Tail: the tall gold arch of a Barong's tail, rising behind him and curling forward
// at the top, banded in red, with mirrors on its back (the side the player sees), a
// bell and a white plume. What marks him out from behind, so it is drawn large.
void BarongTail(MeshBuilder& b) {
  constexpr int kSegments = 6;
  auto at = [](float t) { return Vec3{0, 0.95f + 0.72f * t, -0.6f - 0.5f * std::sin(t * 2.2f)}; };
  for (int i = 0; i < kSegments; ++i) {
    const float t0 = static_cast<float>(i) / kSegments, t1 = static_cast<float>(i + 1) / kSegments;
    const Vec3 p0 = at(t0), p1 = at(t1);
    b.Frustum(p0, p1, 0.095f - 0.03f * t0, 0.095f - 0.03f * t1, 6, kGold);
    if (i % 2 == 1)
      b.Frustum(p0, p0 + (p1 - p0) * 0.3f, 0.1f - 0.03f * t0, 0.1f - 0.03f * t0, 6, kRed);
    // A mirror on the back of each band, turned to face the way he has come.
    const Vec3 mid = (p0 + p1) * 0.5f + Vec3{0, 0, -0.085f + 0.025f * t0};
    b.Box(mid, {0.07f, 0.07f, 0.02f}, kMirror);
  }
  const Vec3 top = at(1.f);
  b.Ellipsoid(top + Vec3{0, -0.1f, 0.04f}, {0.05f, 0.06f, 0.05f}, 3, 6, kDarkGold);  // the bell
  b.Ellipsoid(top + Vec3{0, 0.06f, 0.02f}, {0.13f, 0.11f, 0.13f}, 4, 8, kWhite);
  for (int k = 0; k < 5; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 5.f;
    const Vec3 root = top + Vec3{std::cos(a) * 0.08f, 0.04f, std::sin(a) * 0.08f};
    b.Frustum(root, root + Vec3{std::cos(a) * 0.12f, -0.2f, std::sin(a) * 0.12f}, 0.05f, 0.f, 4,
              k % 2 ? kWhite : Shade(kWhite, 0.85f));
  }
}

// Head and mask: a red face with bulging white eyes, gold brows and nose, fangs, a
// crown and the mane.
void BarongHead(MeshBuilder& b) {
  b.Box({0, 1.04f, 0.62f}, {0.46f, 0.4f, 0.3f}, kRed);
  b.Box({0, 0.96f, 0.82f}, {0.34f, 0.2f, 0.16f}, kRed);
  b.Ellipsoid({0, 1.02f, 0.92f}, {0.08f, 0.06f, 0.05f}, 4, 8, kGold);
  for (float s : {-1.f, 1.f}) {
    b.Ellipsoid({s * 0.12f, 1.14f, 0.79f}, {0.08f, 0.08f, 0.06f}, 5, 8, kWhite);
    b.Ellipsoid({s * 0.12f, 1.14f, 0.845f}, {0.035f, 0.035f, 0.02f}, 3, 6, kBlack);
    b.Box({s * 0.12f, 1.24f, 0.78f}, {0.16f, 0.05f, 0.06f}, kGold);
    b.Frustum({s * 0.11f, 0.88f, 0.86f}, {s * 0.11f, 0.78f, 0.87f}, 0.025f, 0.f, 5,
              kWhite);  // fangs
    // Ears: gold leaves standing out of the mane.
    b.Frustum({s * 0.22f, 1.2f, 0.6f}, {s * 0.36f, 1.36f, 0.58f}, 0.06f, 0.f, 5, kGold);
  }
  b.Box({0, 0.8f, 0.76f}, {0.32f, 0.07f, 0.26f}, kDeepRed);  // open jaw
  b.Box({0, 0.85f, 0.87f}, {0.26f, 0.03f, 0.03f}, kWhite);   // teeth
  // Crown: a flared gold fan behind the face, set with red jewels.
  b.With(At({0, 1.22f, 0.5f}), [&] {
    std::vector<Vec2> fan;
    for (int i = 0; i <= 8; ++i) {
      const float a = 3.14159f * static_cast<float>(i) / 8.f;
      const float r = i % 2 ? 0.27f : 0.33f;  // a scalloped edge
      fan.push_back({std::cos(a) * r * 1.35f, std::sin(a) * r});
    }
    b.Extrude(fan, 0.06f, kGold);
  });
  for (int i = -2; i <= 2; ++i)
    b.Ellipsoid({0.13f * static_cast<float>(i), 1.3f + 0.06f * (2 - std::abs(i)) * 0.5f, 0.54f},
                {0.035f, 0.035f, 0.03f}, 3, 6, i == 0 ? kMirror : kRed);
  // The crown from behind, as he is seen all run: a red back plate inside its gold
  // rim, gold flames standing up from its top, a mirror at its heart.
  b.With(At({0, 1.22f, 0.465f}), [&] {
    std::vector<Vec2> back;
    for (int i = 0; i <= 6; ++i) {
      const float a = 3.14159f * static_cast<float>(i) / 6.f;
      back.push_back({std::cos(a) * 0.34f, std::sin(a) * 0.24f});
    }
    b.Extrude(back, 0.02f, kDeepRed);
  });
  for (int i = 0; i < 7; ++i) {
    const float a = 3.14159f * (0.2f + 0.6f * static_cast<float>(i) / 6.f);  // the upper arc
    const float r = 0.33f;
    const Vec3 root{std::cos(a) * r * 1.3f, 1.22f + std::sin(a) * r * 0.95f, 0.5f};
    b.Frustum(root, root + Vec3{std::cos(a) * 0.1f, std::sin(a) * 0.14f, 0}, 0.045f, 0.f, 4, kGold);
  }
  b.Ellipsoid({0, 1.32f, 0.45f}, {0.05f, 0.05f, 0.02f}, 3, 6, kMirror);
  // Mane: long locks from under the crown down the back of his head and his neck.
  for (int i = 0; i < 11; ++i) {
    const float a = 3.14159f * (0.02f + 0.96f * static_cast<float>(i) / 10.f);
    const Vec3 root{std::cos(a) * 0.27f, 1.08f + std::sin(a) * 0.12f, 0.45f};
    const Vec3 tip = root + Vec3{std::cos(a) * 0.14f, -0.34f - 0.1f * Jitter(i, 4),
                                 -0.16f - 0.06f * std::sin(a)};
    b.Frustum(root, tip, 0.075f, 0.f, 5,
              i % 3 == 1 ? kGold : (i % 2 ? kWhite : Shade(kWhite, 0.88f)));
  }
  // Mane: white locks around the face.
  for (int i = 0; i < 12; ++i) {
    const float a = 3.14159f * (0.1f + 0.8f * static_cast<float>(i) / 11.f);
    const Vec3 root{std::cos(a) * 0.24f, 1.04f - std::sin(a) * 0.2f, 0.56f};
    const Vec3 tip = root + Vec3{std::cos(a) * 0.2f, -std::sin(a) * 0.18f - 0.12f, -0.05f};
    b.Frustum(root, tip, 0.06f, 0.f, 5, i % 3 ? kWhite : kGold);
  }
}

// Beard: white locks under the jaw.
void BarongBeard(MeshBuilder& b) {
  for (int i = 0; i < 4; ++i) {
    const float x = -0.09f + 0.06f * static_cast<float>(i);
    b.Frustum({x, 0.78f, 0.8f}, {x * 1.2f, 0.55f, 0.84f}, 0.04f, 0.f, 5, kWhite);
  }
}

const std::vector<PartDef>& BarongParts() {
  static const auto& parts = *new std::vector<PartDef>([] {
    auto leg = [](float x, float z) { return [x, z](MeshBuilder& b) { BarongLeg(b, x, z); }; };
    std::vector<PartDef> p = {
        {{"Body", "", "barong_body", {}}, {0, 0.86f, -0.05f}, BarongBody},
        {{"Head", "Body", "barong_head", {}}, {0, 0.95f, 0.45f}, BarongHead},
        {{"Beard", "Head", "barong_beard", {}}, {0, 0.8f, 0.8f}, BarongBeard},
        {{"Tail", "Body", "barong_tail", {}}, {0, 0.95f, -0.6f}, BarongTail},
        {{"FrontLeft", "Body", "barong_leg", {}}, {-0.25f, 0.66f, 0.4f}, leg(-0.25f, 0.4f)},
        {{"FrontRight", "Body", "barong_leg", {}}, {0.25f, 0.66f, 0.4f}, leg(0.25f, 0.4f)},
        {{"BackLeft", "Body", "barong_leg", {}}, {-0.25f, 0.66f, -0.46f}, leg(-0.25f, -0.46f)},
        {{"BackRight", "Body", "barong_leg", {}}, {0.25f, 0.66f, -0.46f}, leg(0.25f, -0.46f)},
    };
    return p;
  }());
  return parts;
}

// The whole beast in one mesh (portraits, the art gallery).
eng::MeshRef Barong() { return WholeMesh("barong", BarongParts(), kBarongStretch); }

// Barong Ket, the lion Barong: Barong's own part list (whatever shapes Barong gets, Ket
// gets too) in his own colours, a golden-brown coat with a darker lacquered face, and
// his own mask: a tall crest on the crown, gold rims round the eyes, a curled moustache.
struct BarongLook {
  std::string meshPrefix;                         // the part meshes' names begin so
  std::vector<std::pair<Color, Color>> recolour;  // Barong's colour, the look's own
  std::function<void(MeshBuilder&)> mask;         // drawn over the head
};

void KetMask(MeshBuilder& b) {
  b.With(At({0, 1.3f, 0.47f}), [&] {
    b.Extrude({{-0.16f, 0.f}, {0.16f, 0.f}, {0.07f, 0.2f}, {0.f, 0.36f}, {-0.07f, 0.2f}}, 0.05f,
              kGold);
  });
  b.Ellipsoid({0, 1.42f, 0.5f}, {0.045f, 0.045f, 0.04f}, 3, 6, kMirror);
  for (float s : {-1.f, 1.f}) {
    b.Ellipsoid({s * 0.12f, 1.14f, 0.775f}, {0.105f, 0.105f, 0.05f}, 5, 8, kGold);
    b.Frustum({s * 0.05f, 1.0f, 0.93f}, {s * 0.2f, 0.96f, 0.9f}, 0.025f, 0.015f, 5, kDarkGold);
    b.Frustum({s * 0.2f, 0.96f, 0.9f}, {s * 0.24f, 1.04f, 0.88f}, 0.015f, 0.f, 5, kDarkGold);
  }
}

const BarongLook& KetLook() {
  static const auto& look = *new BarongLook{
      "barong_ket_", {{kRed, kBronze}, {kDeepRed, kDarkBronze}, {kWhite, kHair}}, KetMask};
  return look;
}

std::vector<PartDef> PartsInLook(const std::vector<PartDef>& parts, const BarongLook& look) {
  std::vector<PartDef> out = parts;
  for (PartDef& d : out) {
    d.part.mesh = look.meshPrefix + d.part.mesh.substr(std::string("barong_").size());
    if (d.part.name == "Head" && look.mask)
      d.draw = [head = d.draw, mask = look.mask](MeshBuilder& b) {
        head(b);
        mask(b);
      };
  }
  return out;
}

eng::MeshRef InLookColours(const eng::MeshRef& made, const BarongLook& look) {
  auto m = std::make_shared<eng::Mesh>(*made);
  auto same = [](Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 1e-3f;
  };
  for (Color& c : m->colors)
    for (const auto& [from, to] : look.recolour)
      if (same(c, from)) {
        c = to;
        break;
      }
  return m;
}

const std::vector<PartDef>& BarongKetParts() {
  static const auto& parts = *new std::vector<PartDef>(PartsInLook(BarongParts(), KetLook()));
  return parts;
}

eng::MeshRef BarongKet() {
  return InLookColours(WholeMesh("barong_ket", BarongKetParts(), kBarongStretch), KetLook());
}

// A villager in temple clothes: white shirt and headcloth, a bright kamen with a gold hem,
// a yellow sash and overcloth, a frangipani behind the ear. About 1.55 tall. Drawn as
// parts (see VillagerRig) so the struck can hunch and the saved can cheer.

// Feet, kain and saput up to the sash: the part that stays upright.
void VillagerLower(MeshBuilder& b) {
  b.Frustum({0, 0.0f, 0}, {0, 0.08f, 0}, 0.22f, 0.22f, 10, kGold);
  b.Frustum({0, 0.08f, 0}, {0, 0.82f, 0}, 0.22f, 0.17f, 10, kMagenta);
  b.Frustum({0, 0.5f, 0}, {0, 0.82f, 0}, 0.235f, 0.19f, 10, kYellow);  // saput
  b.Frustum({0, 0.8f, 0}, {0, 0.9f, 0}, 0.2f, 0.2f, 10, kTeal);        // sash
  for (float s : {-1.f, 1.f}) b.Box({s * 0.08f, 0.02f, 0.12f}, {0.1f, 0.05f, 0.16f}, kSkin);
}

// Shirt, neck and head with its udeng: the part that hunches.
void VillagerUpper(MeshBuilder& b) {
  b.Frustum({0, 0.9f, 0}, {0, 1.24f, 0}, 0.18f, 0.21f, 10, kWhite);
  b.Frustum({0, 1.22f, 0}, {0, 1.28f, 0}, 0.06f, 0.06f, 6, kSkin);
  b.Ellipsoid({0, 1.38f, 0}, {0.13f, 0.14f, 0.13f}, 5, 10, kSkin);
  b.Ellipsoid({0, 1.41f, -0.03f}, {0.135f, 0.12f, 0.12f}, 4, 10, kBlack);  // hair
  b.Taper({0, 1.5f, 0}, {0.28f, 0.08f, 0.28f}, 0.8f, 0.8f, kWhite);        // udeng
  b.Frustum({0, 1.52f, 0.12f}, {0, 1.62f, 0.15f}, 0.05f, 0.f, 5, kWhite);  // its knot
  for (float s : {-1.f, 1.f})
    b.Ellipsoid({s * 0.05f, 1.4f, 0.12f}, {0.02f, 0.02f, 0.01f}, 2, 6, kBlack);
  b.Ellipsoid({0.14f, 1.43f, -0.02f}, {0.05f, 0.05f, 0.03f}, 3, 6, kFlower);
  b.Ellipsoid({0.155f, 1.43f, -0.02f}, {0.02f, 0.02f, 0.02f}, 2, 6, kFlowerHeart);
}

// An arm hanging from its shoulder on side s (-1 left, 1 right).
void VillagerArm(MeshBuilder& b, float s) {
  b.Frustum({s * 0.21f, 1.2f, 0}, {s * 0.27f, 0.92f, 0.04f}, 0.06f, 0.055f, 6, kWhite);
  b.Ellipsoid({s * 0.28f, 0.87f, 0.05f}, {0.05f, 0.06f, 0.05f}, 3, 6, kSkin);
}

const std::vector<PartDef>& VillagerParts() {
  static const auto& parts = *new std::vector<PartDef>{
      {{"Lower", "", "villager_lower", {}}, {0, 0, 0}, VillagerLower},
      {{"Upper", "Lower", "villager_upper", {}}, {0, 0.9f, 0}, VillagerUpper},
      {{"ArmLeft", "Upper", "villager_arm_l", {}},
       {-0.21f, 1.2f, 0},
       [](MeshBuilder& b) { VillagerArm(b, -1.f); }},
      {{"ArmRight", "Upper", "villager_arm_r", {}},
       {0.21f, 1.2f, 0},
       [](MeshBuilder& b) { VillagerArm(b, 1.f); }},
  };
  return parts;
}

eng::MeshRef Villager() { return WholeMesh("villager", VillagerParts(), Vec3::One()); }

// An uang kepeng: a gold coin with a square hole, standing up, 0.5 across.
eng::MeshRef Coin() {
  MeshBuilder b;
  b.Frustum({0, 0, -0.03f}, {0, 0, 0.03f}, 0.25f, 0.25f, 16, kGold);
  b.Frustum({0, 0, -0.035f}, {0, 0, 0.035f}, 0.2f, 0.2f, 16, kDarkGold);
  // From afar the square hole and its studs are their two faces alone: their edges
  // stand a few thousandths proud of the coin.
  const unsigned faces = BuildingCoarse() ? MeshBuilder::kEndsZ : MeshBuilder::kAllFaces;
  LoseDetail(0.0075f);
  b.Box({0, 0, 0}, {0.1f, 0.1f, 0.08f}, kDeepRed, faces);
  for (int i = 0; i < 4; ++i) {
    const float a = 1.5708f * static_cast<float>(i);
    b.Box({std::cos(a) * 0.13f, std::sin(a) * 0.13f, 0}, {0.05f, 0.05f, 0.085f}, kGold, faces);
  }
  return b.Build("coin");
}

// The seven gamelan pieces, in the order the pickups name them.
eng::MeshRef Gong(int i) {
  MeshBuilder b;
  switch (i) {
    case 0: {  // Gong Ageng: the great gong hung in a carved red and gold frame.
      HangingGong(b, {0, 0, 0}, 0.3f, kBronze);
      for (float s : {-1.f, 1.f}) b.Box({s * 0.38f, -0.02f, 0}, {0.07f, 0.72f, 0.08f}, kRed);
      b.Taper({0, 0.38f, 0}, {0.92f, 0.09f, 0.12f}, 1.1f, 1.f, kGold);
      for (float s : {-1.f, 1.f})
        b.Frustum({s * 0.48f, 0.42f, 0}, {s * 0.56f, 0.52f, 0}, 0.05f, 0.f, 5, kGold);
      b.Box({0, 0.33f, 0}, {0.02f, 0.08f, 0.02f}, kDarkWood);
      break;
    }
    case 1: {  // Kempur: a middle gong, darker bronze, on a cord from a wooden bar.
      HangingGong(b, {0, -0.04f, 0}, 0.23f, kDarkBronze);
      b.Frustum({-0.32f, 0.3f, 0}, {0.32f, 0.3f, 0}, 0.035f, 0.035f, 6, kWood);
      for (float s : {-1.f, 1.f})
        b.Frustum({s * 0.08f, 0.29f, 0}, {s * 0.03f, 0.17f, 0}, 0.012f, 0.012f, 4, kRed);
      break;
    }
    case 2: {  // Kemong: a small gong hanging under a tall gold bracket.
      HangingGong(b, {0, -0.1f, 0}, 0.16f, kBronze);
      b.Box({-0.24f, 0.0f, 0}, {0.05f, 0.6f, 0.05f}, kRed);
      b.Box({-0.1f, 0.28f, 0}, {0.32f, 0.05f, 0.05f}, kGold);
      b.Frustum({0.06f, 0.3f, 0}, {0.14f, 0.4f, 0}, 0.04f, 0.f, 5, kGold);
      b.Box({-0.2f, -0.32f, 0}, {0.24f, 0.05f, 0.2f}, kDarkWood);
      b.Box({0, 0.17f, 0}, {0.015f, 0.18f, 0.015f}, kRed);
      break;
    }
    case 3: {  // Reyong: four kettle gongs in a row on a red frame.
      b.Box({0, -0.12f, 0}, {0.86f, 0.14f, 0.22f}, kRed);
      b.Box({0, -0.04f, 0}, {0.9f, 0.03f, 0.24f}, kGold);
      for (float s : {-1.f, 1.f}) b.Box({s * 0.4f, -0.26f, 0}, {0.06f, 0.16f, 0.2f}, kDarkWood);
      for (int k = 0; k < 4; ++k)
        Kettle(b, {-0.3f + 0.2f * static_cast<float>(k), -0.02f, 0}, 0.085f);
      break;
    }
    case 4: {  // Trompong: larger kettles on a taller frame with curling gold ends.
      b.Taper({0, -0.14f, 0}, {0.8f, 0.22f, 0.24f}, 1.1f, 1.f, kDeepRed);
      b.Box({0, -0.02f, 0}, {0.88f, 0.03f, 0.26f}, kGold);
      for (float s : {-1.f, 1.f}) {
        b.Frustum({s * 0.44f, -0.02f, 0}, {s * 0.5f, 0.18f, 0}, 0.06f, 0.02f, 6, kGold);
        b.Ellipsoid({s * 0.5f, 0.2f, 0}, {0.04f, 0.04f, 0.04f}, 3, 6, kRed);
      }
      for (int k = 0; k < 3; ++k)
        Kettle(b, {-0.24f + 0.24f * static_cast<float>(k), 0.0f, 0}, 0.11f);
      break;
    }
    case 5: {  // Gangsa: bronze keys over a carved wooden case.
      b.Taper({0, -0.15f, 0}, {0.78f, 0.2f, 0.3f}, 0.9f, 0.8f, kRed);
      b.Box({0, -0.05f, 0}, {0.8f, 0.02f, 0.3f}, kGold);
      for (int k = 0; k < 7; ++k) {
        const float x = -0.3f + 0.1f * static_cast<float>(k);
        b.Box({x, 0.0f, 0}, {0.075f, 0.025f, 0.26f - 0.012f * static_cast<float>(k)}, kBronze);
      }
      for (float s : {-1.f, 1.f})
        b.Frustum({s * 0.34f, -0.25f, 0}, {s * 0.34f, -0.34f, 0}, 0.05f, 0.05f, 6, kDarkWood);
      break;
    }
    default: {  // Ceng-ceng: small cymbals on a turtle-shaped stand, a pair above.
      b.Ellipsoid({0, -0.22f, 0}, {0.32f, 0.1f, 0.22f}, 4, 10, kLeaf);
      b.Ellipsoid({0, -0.2f, 0.26f}, {0.07f, 0.06f, 0.08f}, 3, 8, kLeaf);
      for (int k = 0; k < 4; ++k) {
        const float x = -0.15f + 0.1f * static_cast<float>(k);
        b.Frustum({x, -0.12f, 0}, {x, -0.09f, 0}, 0.07f, 0.04f, 10, kBronze);
      }
      for (float s : {-1.f, 1.f}) {
        const Vec3 c{s * 0.14f, 0.16f, 0};
        b.With(AtRot(c, 0, 0, s * 25.f), [&] {
          b.Frustum({0, -0.02f, 0}, {0, 0.02f, 0}, 0.13f, 0.06f, 12, kBronze);
          b.Ellipsoid({0, 0.03f, 0}, {0.04f, 0.03f, 0.04f}, 3, 6, kGold);
          b.Frustum({0, 0.05f, 0}, {0, 0.12f, 0}, 0.015f, 0.015f, 4, kRed);
        });
      }
      break;
    }
  }
  return b.Build("gong_" + std::to_string(i));
}

// One lane, 1.3 wide and 1.2 tall: a red-and-white striped board on two posts.
eng::MeshRef Barricade() {
  MeshBuilder b;
  b.onGround = true;
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 0.6f, 0.6f, 0}, {0.1f, 1.2f, 0.12f}, kDarkWood);
    b.Box({s * 0.6f, 0.03f, 0}, {0.16f, 0.06f, 0.4f}, kDarkWood);
  }
  for (float y : {0.85f, 0.42f}) {
    b.Box({0, y, 0}, {1.3f, 0.32f, 0.08f}, kWhite);
    for (int k = 0; k < 5; ++k) {
      const float x = -0.5f + 0.25f * static_cast<float>(k);
      // Painted on both faces of the board: from afar, without the edges nobody sees and
      // the depth of their ends where they stand past the board.
      LoseDetail(0.1f);
      b.With(AtRot({x, y, 0}, 0, 0, 40), [&] {
        b.Box({0, 0, 0}, {0.1f, 0.4f, 0.1f}, kRed,
              BuildingCoarse() ? MeshBuilder::kEndsZ : MeshBuilder::kAllFaces);
      });
    }
  }
  b.Box({0, 1.17f, 0}, {1.32f, 0.06f, 0.14f}, kGold);
  return b.Build("barricade");
}

// Every lane, 4.6 wide and 0.7 tall: a low wall of brick with a carved stone coping.
eng::MeshRef LowWall() {
  MeshBuilder b;
  b.onGround = true;
  const int cols = 11;
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < cols + (row % 2); ++c) {
      const float w = 4.6f / cols;
      float x0 = -2.3f + w * static_cast<float>(c) - (row % 2 ? w * 0.5f : 0.f);
      float x1 = x0 + w;
      x0 = std::max(x0, -2.3f);
      x1 = std::min(x1, 2.3f);
      const float y = 0.083f + 0.17f * static_cast<float>(row);
      const Color col = Shade(kBrick, 0.85f + 0.25f * Jitter(row * 31 + c, 7));
      b.Box({(x0 + x1) * 0.5f, y, 0}, {x1 - x0 - 0.03f, 0.15f, 0.4f}, col);
    }
  b.Box({0, 0.6f, 0}, {4.7f, 0.1f, 0.46f}, kParas);
  for (int k = 0; k < 9; ++k)
    b.Taper({-2.0f + 0.5f * static_cast<float>(k), 0.68f, 0}, {0.22f, 0.06f, 0.3f}, 0.5f, 0.6f,
            kParas);
  return b.Build("low_wall");
}

// Every lane: a carved beam with a woven lamak banner from y 1.4 to 2.6, on posts
// standing outside the lanes.
eng::MeshRef HighGate() {
  MeshBuilder b;
  b.onGround = true;
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 2.55f, 1.4f, 0}, {0.22f, 2.8f, 0.22f}, kDarkWood);
    b.Taper({s * 2.55f, 0.1f, 0}, {0.4f, 0.2f, 0.4f}, 0.8f, 0.8f, kParas);
    b.Frustum({s * 2.55f, 2.8f, 0}, {s * 2.55f, 3.1f, 0}, 0.14f, 0.f, 6, kGold);
  }
  b.Box({0, 2.5f, 0}, {5.3f, 0.2f, 0.25f}, kWood);
  b.Box({0, 2.62f, 0}, {5.4f, 0.05f, 0.28f}, kGold);
  // The banner: red with gold and white bands and a row of triangles.
  b.Box({0, 1.95f, 0}, {4.6f, 0.9f, 0.06f}, kRed);
  b.Box({0, 2.25f, 0}, {4.62f, 0.1f, 0.08f}, kGold);
  b.Box({0, 1.72f, 0}, {4.62f, 0.06f, 0.08f}, kWhite);
  for (int k = 0; k < 12; ++k) {
    const float x = -2.1f + 0.382f * static_cast<float>(k);
    b.With(At({x, 1.5f, 0}), [&] {
      b.Extrude({{-0.17f, 0.12f}, {0.17f, 0.12f}, {0.f, -0.09f}}, 0.07f, k % 2 ? kGold : kWhite);
    });
    b.Ellipsoid({x, 1.98f, 0.03f}, {0.08f, 0.08f, 0.03f}, 3, 6, k % 2 ? kWhite : kGold);
  }
  return b.Build("high_gate");
}

// A flaming coconut: a brown husk leading along +z with fire streaming behind it.
eng::MeshRef Missile() {
  MeshBuilder b;
  b.Ellipsoid({0, 0, 0.05f}, {0.24f, 0.22f, 0.26f}, 5, 10, kCoconut);
  for (int k = 0; k < 3; ++k)
    b.Ellipsoid({(static_cast<float>(k) - 1) * 0.07f, 0.05f, 0.3f}, {0.03f, 0.03f, 0.02f}, 2, 5,
                kBlack);
  for (int k = 0; k < 7; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 7.f;
    const Vec3 root{std::cos(a) * 0.14f, std::sin(a) * 0.14f, -0.1f};
    b.Frustum(root,
              root + Vec3{std::cos(a) * 0.08f, std::sin(a) * 0.08f + 0.06f,
                          -0.45f - 0.15f * Jitter(k, 8)},
              0.11f, 0.f, 5, k % 2 ? kOrange : kFlame);
  }
  b.Frustum({0, 0, -0.12f}, {0, 0.05f, -0.75f}, 0.16f, 0.f, 6, kYellow);
  return b.Build("missile");
}

// A clay pot flung down the lane: terracotta, a white painted band, mouth trailing.
eng::MeshRef Bullet() {
  MeshBuilder b;
  b.Ellipsoid({0, 0, 0.04f}, {0.24f, 0.24f, 0.27f}, 6, 12, kTerracotta);
  b.Frustum({0, 0, 0.0f}, {0, 0, 0.06f}, 0.25f, 0.25f, 12, kWhite, false);
  b.Frustum({0, 0, -0.2f}, {0, 0, -0.3f}, 0.12f, 0.14f, 10, Shade(kTerracotta, 0.85f));
  b.Frustum({0, 0, -0.3f}, {0, 0, -0.33f}, 0.17f, 0.17f, 10, Shade(kTerracotta, 0.7f));
  // Puffs of dust trailing the throw.
  for (int k = 0; k < 3; ++k)
    b.Ellipsoid(
        {0.05f * static_cast<float>(k - 1), 0.03f * static_cast<float>(k),
         -0.42f - 0.14f * static_cast<float>(k)},
        {0.09f - 0.02f * static_cast<float>(k), 0.08f - 0.02f * static_cast<float>(k), 0.07f}, 3, 6,
        Shade(kParas, 1.1f - 0.1f * static_cast<float>(k)));
  return b.Build("bullet");
}

// The street: asphalt 4.8 wide from z 0 to 18, dashed lane lines, stone kerbs.
eng::MeshRef Road() {
  MeshBuilder b;
  b.onGround = true;
  b.Box({0, -0.05f, 9}, {4.8f, 0.1f, 18}, kAsphalt);
  // From afar a kerb stone is its top and sides: its ends are six hundredths tall.
  LoseDetail(0.06f);
  const unsigned kerb =
      BuildingCoarse() ? MeshBuilder::kTop | MeshBuilder::kSidesX : MeshBuilder::kAllFaces;
  for (float s : {-1.f, 1.f}) {
    for (int k = 0; k < 6; ++k)
      b.Box({s * 2.3f, 0.02f, 1.5f + 3.f * static_cast<float>(k)}, {0.2f, 0.06f, 2.9f},
            k % 2 ? kKerb : Shade(kKerb, 0.75f), kerb);
    for (int k = 0; k < 4; ++k)
      b.Box({s * 0.75f, 0.005f, 2.25f + 4.5f * static_cast<float>(k)}, {0.1f, 0.012f, 2.2f}, kWhite,
            MeshBuilder::kTop);  // a hundredth of a unit tall: its sides never show
  }
  return b.Build("road");
}

// Land beside the street, 18 long: dirt verges, then grass with darker patches.
eng::MeshRef Ground() {
  MeshBuilder b;
  b.onGround = true;
  b.Box({0, -0.1f, 9}, {60, 0.2f, 18}, kGrass);
  // From a few units off the verges are their tops: they stand a hundredth proud.
  LoseDetail(0.01f);
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 3.3f, 0.0f, 9}, {1.8f, 0.02f, 18}, kDirt,
          BuildingCoarse() ? MeshBuilder::kTop : MeshBuilder::kAllFaces);
    for (int k = 0; k < 5; ++k) {
      const float x = s * (6.f + 18.f * Jitter(k, s > 0 ? 9 : 10));
      const float z = 1.5f + 15.f * Jitter(k, s > 0 ? 11 : 12);
      b.Box({x, 0.005f, z}, {2.5f + 2.f * Jitter(k, 13), 0.02f, 2.f + 1.5f * Jitter(k, 14)},
            Shade(kGrass, 0.82f), MeshBuilder::kTop);  // patches in the grass: flat
    }
  }
  return b.Build("ground");
}

// A penjor: a tall bamboo pole bending over the street (towards +x) with yellow janur
// fringes and a hanging sampian ornament at its tip.
eng::MeshRef Penjor() {
  MeshBuilder b;
  b.onGround = true;
  b.Taper({0, 0.2f, 0}, {0.5f, 0.4f, 0.5f}, 0.8f, 0.8f,
          kJanur);  // the little offering shrine at its foot
  b.Box({0, 0.55f, 0}, {0.35f, 0.3f, 0.3f}, kWood);
  b.Taper({0, 0.78f, 0}, {0.5f, 0.16f, 0.45f}, 0.5f, 0.5f, kThatch);
  // Pieces of pole, and the first that carries a pair of fringes: from afar half the
  // fringes, further off a pair fewer, and the tassels under the sampian go.
  const int level = CoarseLevel();
  const int n = level >= 2 ? 4 : level == 1 ? 5 : 10;
  const int fringed = level >= 2 ? 1 : n / 5;
  LoseDetail(level >= 2 ? 0.12f : 0.1f);
  // Straight up, then arching over; tall enough that its sampian hangs above the
  // gameplay camera (5 up, 6.2 at the top of a jump), so it never hides the road.
  auto at = [](float t) {
    const float bend = t * t * t;
    return Vec3{bend * 1.7f, 8.8f * t - bend * 0.9f, 0};
  };
  for (int i = 0; i < n; ++i) {
    const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
    const Vec3 p0 = at(t0), p1 = at(t1);
    b.Frustum(p0, p1, 0.09f - 0.06f * t0, 0.09f - 0.06f * t1, 5,
              i % 3 == 2 ? Shade(kBamboo, 0.8f) : kBamboo, i == n - 1);
    if (i >= fringed) {
      // Janur fringe hanging from the pole, longer towards the tip.
      for (float s : {-1.f, 1.f})
        b.Frustum(p1, p1 + Vec3{0.04f, -0.35f - 0.3f * t1, s * 0.08f}, 0.05f, 0.f, 3, kJanur,
                  false);
    }
  }
  const Vec3 tip = at(1.f);
  // Capless where the ends are inside the pole, the ornament or the piece above, or
  // face up out of the sight of a camera that is always below them. Furthest off, the
  // cord and the tassels span under a pixel and a half, and the ornament is a blob.
  if (level < 2) b.Frustum(tip, tip + Vec3{0, -0.5f, 0}, 0.015f, 0.015f, 4, kJanur, false);
  b.Frustum(tip + Vec3{0, -0.5f, 0}, tip + Vec3{0, -1.1f, 0}, 0.22f, 0.02f, 8, kJanur);
  b.Ellipsoid(tip + Vec3{0, -0.5f, 0}, {0.12f, 0.08f, 0.12f}, level >= 2 ? 2 : 3, 8, kRed);
  for (int k = 0; k < 3 && level < 2; ++k)
    b.Frustum(tip + Vec3{0, -1.1f - 0.15f * static_cast<float>(k), 0},
              tip + Vec3{0, -1.3f - 0.15f * static_cast<float>(k), 0}, 0.06f, 0.f, 5,
              k % 2 ? kWhite : kGold, false);
  return b.Build("penjor");
}

// A canang sari: a little square tray of young palm leaf with flowers in the colours
// of the four directions and a pandan heart, standing on y at (x, z).
void Canang(MeshBuilder& b, Vec3 at) {
  // From afar the tray is its top alone: its rim is a twentieth of a unit tall.
  LoseDetail(0.05f);
  b.Taper(at + Vec3{0, 0.025f, 0}, {0.2f, 0.05f, 0.2f}, 1.15f, 1.15f, kJanur,
          BuildingCoarse() ? MeshBuilder::kTop : MeshBuilder::kAllFaces);
  // The flowers as flat squares on the tray, a quarter each: seen from above or afar.
  const Color petals[4] = {kWhite, kRed, kYellow, kTeal};
  const float y = 0.053f, h = 0.1f;
  for (int k = 0; k < 4; ++k) {
    const float sx = k % 2 ? 1.f : -1.f, sz = k / 2 ? 1.f : -1.f;
    const Vec3 c = at + Vec3{sx * h * 0.5f, y, sz * h * 0.5f};
    const float e = h * 0.42f;
    b.Quad(c + Vec3{-e, 0, -e}, c + Vec3{e, 0, -e}, c + Vec3{e, 0, e}, c + Vec3{-e, 0, e},
           petals[k], {0, 1, 0});
  }
}

// A gebogan on y at (x, z): a tower of fruit and cakes in `rings` rings on a carved
// dulang, crowned with a palm-leaf sampian; about `tall` from the foot to the crown.
// The fruit are eight-sided: small enough that rounder ones would not show.
void Gebogan(MeshBuilder& b, Vec3 at, float tall, int rings = 4) {
  const float k = tall / 1.1f;
  b.Frustum(at, at + Vec3{0, 0.12f * k, 0}, 0.17f * k, 0.1f * k, 8, kDarkGold);  // foot
  b.Frustum(at + Vec3{0, 0.12f * k, 0}, at + Vec3{0, 0.2f * k, 0}, 0.07f * k, 0.22f * k, 8,
            kRed);  // dulang
  const Color fruit[] = {kRed, kYellow, kOrange, kLeaf, kMagenta, kWhite};
  const float rise = 0.65f / static_cast<float>(rings);
  for (int r = 0; r < rings; ++r) {
    const float y = (0.27f + rise * static_cast<float>(r)) * k;
    const float radius = (0.17f - 0.12f / static_cast<float>(rings) * static_cast<float>(r)) * k;
    const int n = 6 - r;
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * (static_cast<float>(i) + 0.5f * static_cast<float>(r)) /
                      static_cast<float>(n);
      b.Ellipsoid(at + Vec3{std::cos(a) * radius, y, std::sin(a) * radius},
                  Vec3{0.075f, 0.075f, 0.075f} * k, 2, 4, fruit[(i + r) % 6]);
    }
    b.Frustum(at + Vec3{0, y - 0.06f * k, 0}, at + Vec3{0, y + 0.06f * k, 0}, radius, radius, 6,
              kJanur, false);  // the core the fruit is pinned to
  }
  const Vec3 top = at + Vec3{0, (0.27f + rise * static_cast<float>(rings)) * k, 0};
  b.Frustum(top - Vec3{0, 0.06f * k, 0}, top + Vec3{0, 0.28f * k, 0}, 0.08f * k, 0.f, 6, kJanur);
  b.Ellipsoid(top + Vec3{0, 0.02f * k, 0}, Vec3{0.05f, 0.04f, 0.05f} * k, 2, 5, kFlower);
}

eng::MeshRef GeboganMesh() {
  MeshBuilder b;
  b.onGround = true;
  Gebogan(b, {}, 1.1f);
  return b.Build("gebogan");
}

// Umbul-umbul: a tall bamboo pole with a long narrow banner in bright bands hanging
// from a short arm near its top, its tail cut in a point; the banner on its +x side.
eng::MeshRef UmbulUmbul() {
  const bool coarseBands = CoarseLevel() >= 2;
  MeshBuilder b;
  b.onGround = true;
  b.Frustum({0, 0, 0}, {0, 6.6f, 0}, 0.07f, 0.04f, 5, kBamboo);
  b.Frustum({0, 6.6f, 0}, {0, 6.9f, 0}, 0.05f, 0.f, 5, kGold);
  b.Frustum({0, 6.35f, 0}, {0.5f, 6.35f, 0}, 0.025f, 0.025f, 4, kBamboo, false);
  const Color bands[] = {kRed, kWhite, kYellow, kBlack, kRed, kYellow, kWhite};
  // From afar the bands are their two faces alone (the cloth's edges are under a pixel),
  // and fewer bands only from where they blur together.
  const int n = coarseBands ? 4 : 7;
  const unsigned faces = BuildingCoarse() ? MeshBuilder::kEndsZ : MeshBuilder::kAllFaces;
  LoseDetail(coarseBands ? 0.1f : 0.02f);  // the bands blur together, or only the edges go
  const float top = 6.3f, bottom = 2.8f, step = (top - bottom) / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float y = top - step * (static_cast<float>(i) + 0.5f);
    // The cloth sways off the pole towards its foot.
    const float sway = 0.06f * static_cast<float>(i);
    b.Box({0.27f + sway, y, 0}, {0.42f, step * 1.02f, 0.02f}, bands[i % 7], faces);
  }
  const float tail = 0.27f + 0.06f * static_cast<float>(n);
  b.With(At({tail, bottom, 0}), [&] {
    b.Extrude({{-0.21f, 0.f}, {0.21f, 0.f}, {0.f, -0.5f}}, 0.02f, bands[n % 7]);
  });
  return b.Build("umbul_umbul");
}

// A woman of the village in her temple best, bearing a gebogan on her head: a white
// lace kebaya, a bright kamen, a gold sash. Drawn whole, standing at the roadside.
eng::MeshRef FestiveWoman() {
  MeshBuilder b;
  b.onGround = true;
  b.Frustum({0, 0.0f, 0}, {0, 0.06f, 0}, 0.2f, 0.2f, 7, kGold);
  b.Frustum({0, 0.06f, 0}, {0, 0.85f, 0}, 0.2f, 0.16f, 7, kTeal);
  b.Frustum({0, 0.82f, 0}, {0, 0.92f, 0}, 0.18f, 0.18f, 7, kYellow, false);  // sash
  b.Frustum({0, 0.92f, 0}, {0, 1.24f, 0}, 0.17f, 0.19f, 7, kWhite);          // kebaya
  for (float s : {-1.f, 1.f}) {
    // Both arms up, steadying the offering.
    b.Frustum({s * 0.19f, 1.2f, 0}, {s * 0.24f, 1.5f, 0.02f}, 0.05f, 0.045f, 5, kWhite);
    b.Frustum({s * 0.24f, 1.5f, 0.02f}, {s * 0.15f, 1.66f, 0.02f}, 0.04f, 0.035f, 5, kSkin);
  }
  b.Frustum({0, 1.22f, 0}, {0, 1.28f, 0}, 0.06f, 0.06f, 6, kSkin);
  b.Ellipsoid({0, 1.38f, 0}, {0.12f, 0.13f, 0.12f}, 4, 7, kSkin);
  b.Ellipsoid({0, 1.42f, -0.04f}, {0.125f, 0.11f, 0.11f}, 3, 7, kBlack);
  b.Ellipsoid({0, 1.4f, -0.13f}, {0.07f, 0.07f, 0.06f}, 2, 5, kBlack);  // the bun
  b.Ellipsoid({0.1f, 1.45f, -0.08f}, {0.04f, 0.04f, 0.03f}, 2, 4, kFlower);
  Gebogan(b, {0, 1.5f, 0}, 0.7f, 3);
  return b.Build("festive_woman");
}

// One half of a candi bentar, the split gate: a stepped brick tower with grey stone
// mouldings, its cut face towards +x (the street at yaw 0).
eng::MeshRef SplitGate() {
  MeshBuilder b;
  b.onGround = true;
  b.Box({0, 0.25f, 0}, {1.7f, 0.5f, 1.8f}, kParas);
  b.Box({0.2f, 0.12f, 1.2f}, {1.2f, 0.24f, 0.6f}, kParas);  // steps
  const float tiers[][3] = {{0.5f, 2.0f, 1.6f},  {2.0f, 0.25f, 1.7f}, {2.25f, 1.0f, 1.3f},
                            {3.25f, 0.2f, 1.4f}, {3.45f, 0.8f, 1.0f}, {4.25f, 0.15f, 1.1f},
                            {4.4f, 0.6f, 0.7f},  {5.0f, 0.12f, 0.8f}};
  int k = 0;
  for (const auto& t : tiers) {
    const bool moulding = k % 2 == 1;
    const float w = t[2];
    // Flush with the cut face at +x: the tower steps in from the outside only.
    b.Box({0.8f - w * 0.5f, t[0] + t[1] * 0.5f, 0}, {w, t[1], w * 1.05f},
          moulding ? kParas : kBrick);
    if (!moulding) {
      // From afar a carved panel is its face alone: it stands under three hundredths
      // proud of the tier.
      LoseDetail(0.03f);
      for (float z : {-1.f, 1.f})
        b.Box({0.8f - w * 0.5f, t[0] + t[1] * 0.5f, z * w * 0.53f}, {w * 0.5f, t[1] * 0.6f, 0.04f},
              Shade(kBrick, 0.8f), BuildingCoarse() ? MeshBuilder::kEndsZ : MeshBuilder::kAllFaces);
    }
    ++k;
  }
  b.Frustum({0.45f, 5.12f, 0}, {0.45f, 5.7f, 0}, 0.25f, 0.f, 6, kParas);
  b.Box({0.8f - 0.8f, 0.9f, 0.86f}, {0.5f, 0.9f, 0.1f}, kParas);  // carved panel
  // Offerings laid on its steps and its foot for the feast.
  for (float z : {0.95f, 1.35f}) Canang(b, {0.4f, 0.24f, z});
  Canang(b, {0.6f, 0.5f, 0.5f});
  Canang(b, {0.6f, 0.5f, -0.4f});
  return b.Build("split_gate");
}

// A thatched shrine: stone plinth, red-and-gold posts, a black ijuk roof, a yellow
// cloth, offerings on its shelf; front towards +z.
eng::MeshRef Shrine() {
  MeshBuilder b;
  b.onGround = true;
  b.Taper({0, 0.3f, 0}, {1.5f, 0.6f, 1.5f}, 0.9f, 0.9f, kParas);
  b.Box({0, 0.65f, 0}, {1.2f, 0.1f, 1.2f}, kBrick);
  for (float x : {-0.5f, 0.5f})
    for (float z : {-0.5f, 0.5f}) b.Box({x, 1.2f, z}, {0.1f, 1.0f, 0.1f}, kRed);
  b.Box({0, 1.05f, 0}, {1.1f, 0.08f, 1.1f}, kWood);
  b.Box({0, 1.72f, 0}, {1.25f, 0.08f, 1.25f}, kGold);
  b.Taper({0, 2.1f, 0}, {1.8f, 0.7f, 1.8f}, 0.15f, 0.15f, kThatch);
  b.Frustum({0, 2.45f, 0}, {0, 2.8f, 0}, 0.12f, 0.f, 6, kGold);
  b.Box({0, 0.95f, 0.56f}, {1.1f, 0.25f, 0.02f}, kYellow);  // the cloth
  // The feast's offerings on its shelf: canang sari either side of a gebogan.
  for (float x : {-0.38f, -0.2f, 0.2f, 0.38f}) Canang(b, {x, 1.09f, 0.3f});
  Gebogan(b, {0, 1.09f, 0.05f}, 0.6f, 3);
  return b.Build("shrine");
}

// A frangipani tree: a grey crooked trunk, leaf clusters with white-and-yellow flowers.
eng::MeshRef Tree() {
  MeshBuilder b;
  b.onGround = true;
  const Color bark{0.55f, 0.5f, 0.45f};
  b.Frustum({0, 0, 0}, {0.1f, 1.6f, 0}, 0.22f, 0.15f, 7, bark);
  const Vec3 fork{0.1f, 1.6f, 0};
  for (int k = 0; k < 4; ++k) {
    const float a = 6.2831853f * (static_cast<float>(k) + 0.3f) / 4.f;
    const Vec3 mid = fork + Vec3{std::cos(a) * 0.7f, 0.8f, std::sin(a) * 0.7f};
    const Vec3 end = mid + Vec3{std::cos(a) * 0.5f, 0.7f, std::sin(a) * 0.5f};
    b.Frustum(fork, mid, 0.13f, 0.09f, 5, bark, false);
    b.Frustum(mid, end, 0.09f, 0.06f, 5, bark, false);
    b.Ellipsoid(end + Vec3{0, 0.15f, 0}, {0.75f, 0.45f, 0.75f}, 4, 8, k % 2 ? kLeaf : kDarkLeaf);
    for (int f = 0; f < 3; ++f) {
      const float fa = 6.2831853f * Jitter(k * 7 + f, 15);
      const Vec3 p = end + Vec3{std::cos(fa) * 0.55f, 0.35f + 0.15f * Jitter(k * 7 + f, 16),
                                std::sin(fa) * 0.55f};
      b.Ellipsoid(p, {0.12f, 0.06f, 0.12f}, 2, 5, f == 1 ? kFlowerHeart : kFlower);
    }
  }
  b.Ellipsoid(fork + Vec3{0, 1.9f, 0}, {0.8f, 0.5f, 0.8f}, 4, 8, kLeaf);
  return b.Build("tree");
}

// A soft shadow one unit across, flat on y = 0: dark in the middle, fading to nothing
// at its rim through the vertex alpha (drawn translucent).
eng::MeshRef BlobShadow() {
  eng::Mesh m;
  m.name = "blob_shadow";
  // Dozens are in view at once, most of them far off, where half the sides look the same.
  const int kSides = CoarseLevel() >= 2 ? 5 : BuildingCoarse() ? 7 : 14;
  LoseDetail(0.5f * (1.f - std::cos(3.14159265f / static_cast<float>(kSides))));
  const Color dark{0.1f, 0.07f, 0.05f, 1.f}, clear{0.1f, 0.07f, 0.05f, 0.f};
  auto vertex = [&](float x, float z, Color c) {
    m.positions.push_back({x, 0, z});
    m.normals.push_back(Vec3::Up());
    m.colors.push_back(c);
    return static_cast<uint32_t>(m.positions.size() - 1);
  };
  const uint32_t centre = vertex(0, 0, dark);
  std::vector<uint32_t> inner, outer;
  for (int i = 0; i < kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    inner.push_back(vertex(std::cos(a) * 0.3f, std::sin(a) * 0.3f, Shade(dark, 1.f)));
    outer.push_back(vertex(std::cos(a) * 0.5f, std::sin(a) * 0.5f, clear));
  }
  // Wound clockwise seen from above, as the builder winds a face that looks up.
  for (int i = 0; i < kSides; ++i) {
    const int j = (i + 1) % kSides;
    m.indices.insert(m.indices.end(), {centre, inner[j], inner[i]});
    m.indices.insert(m.indices.end(), {inner[i], inner[j], outer[j]});
    m.indices.insert(m.indices.end(), {inner[i], outer[j], outer[i]});
  }
  return std::make_shared<eng::Mesh>(std::move(m));
}

// Never torn down (nor the cache below): a portrait drawn in the background may still be
// making its mesh as the program ends.
const std::map<std::string, std::function<eng::MeshRef()>>& Makers() {
  static const auto* makers = new std::map<std::string, std::function<eng::MeshRef()>>([] {
    std::map<std::string, std::function<eng::MeshRef()>> m{
        {"barong", Barong},
        {"barong_ket", BarongKet},
        {"villager", Villager},
        {"coin", Coin},
        {"barricade", Barricade},
        {"low_wall", LowWall},
        {"high_gate", HighGate},
        {"missile", Missile},
        {"bullet", Bullet},
        {"road", Road},
        {"ground", Ground},
        {"penjor", Penjor},
        {"split_gate", SplitGate},
        {"shrine", Shrine},
        {"tree", Tree},
        {"blob_shadow", BlobShadow},
        {"gebogan", GeboganMesh},
        {"umbul_umbul", UmbulUmbul},
        {"festive_woman", FestiveWoman},
        {"cube", [] { return Cube("cube"); }},
        {"sphere", [] { return Sphere("sphere"); }},
    };
    for (int i = 0; i < 7; ++i) m["gong_" + std::to_string(i)] = [i] { return Gong(i); };
    AddCelulukMakers(m);
    for (const PartDef& d : BarongParts())
      m[d.part.mesh] = [mesh = d.part.mesh] {
        return PartMesh(mesh, BarongParts(), kBarongStretch);
      };
    for (const PartDef& d : BarongKetParts())
      m[d.part.mesh] = [mesh = d.part.mesh] {
        return InLookColours(PartMesh(mesh, BarongKetParts(), kBarongStretch), KetLook());
      };
    for (const PartDef& d : VillagerParts())
      m[d.part.mesh] = [mesh = d.part.mesh] {
        return PartMesh(mesh, VillagerParts(), Vec3::One());
      };
    return m;
  }());
  return *makers;
}

}  // namespace

const std::vector<RigPart>& BarongRig() {
  static const std::vector<RigPart> rig = Rig(BarongParts(), kBarongStretch);
  return rig;
}

const std::vector<RigPart>& BarongKetRig() {
  static const std::vector<RigPart> rig = Rig(BarongKetParts(), kBarongStretch);
  return rig;
}

const std::vector<RigPart>& VillagerRig() {
  static const std::vector<RigPart> rig = Rig(VillagerParts(), Vec3::One());
  return rig;
}

namespace {

// Props that repeat down the street are drawn far off by the hundred: a coarser copy
// takes over where what it lacks (DetailLost) spans under a pixel and a half, on a picture
// where a unit one unit off spans Mesh::kCoarsePixelsPerUnit pixels.
constexpr float kLostPixels = 1.5f;

// `make` at `level` of coarseness, with the coarser levels hung under it.
// With the distance from which it looks the same as the full mesh.
std::pair<eng::MeshRef, float> Coarsened(const std::function<eng::MeshRef()>& make, int level) {
  std::vector<std::unique_ptr<CoarseScope>> scopes;
  for (int i = 0; i < level; ++i) scopes.push_back(std::make_unique<CoarseScope>());
  ForgetDetailLost();
  eng::MeshRef m = make();
  return {std::move(m), DetailLost() * eng::Mesh::kCoarsePixelsPerUnit / kLostPixels};
}

eng::MeshRef WithCoarse(const std::function<eng::MeshRef()>& make) {
  // Each coarser copy joins the chain where it saves enough against the last one kept.
  std::vector<std::pair<eng::MeshRef, float>> chain = {Coarsened(make, 0)};
  for (int level = 1; level <= 2; ++level) {
    auto next = Coarsened(make, level);
    const size_t kept = chain.back().first->indices.size();
    if (next.first->indices.empty() || next.first->indices.size() * 5 > kept * 4) continue;
    next.second = std::max(next.second, chain.back().second);
    chain.push_back(std::move(next));
  }
  // No log line here: meshes for portraits are built on the background worker, and a
  // test's log sink is read on the main thread. The bench prints each level's triangles.
  // Hung from the coarsest up, each under the next finer one.
  eng::MeshRef result = chain.back().first;
  for (size_t i = chain.size() - 1; i-- > 0;) {
    auto m = std::make_shared<eng::Mesh>(*chain[i].first);
    m->coarse = std::move(result);
    m->coarseFrom = chain[i + 1].second;
    result = std::move(m);
  }
  return result;
}

}  // namespace

eng::MeshRef GetMesh(const std::string& name) {
  static auto* mu = new std::mutex;
  static auto* cache = new std::map<std::string, eng::MeshRef>;
  {
    std::lock_guard lock(*mu);
    if (auto it = cache->find(name); it != cache->end()) return it->second;
  }
  // Made outside the lock, so a portrait making its mesh in the background never holds up
  // the main thread's own meshes; should both make one, the first kept is the one shared.
  eng::MeshRef made;
  if (auto it = Makers().find(name); it != Makers().end()) {
    // The hero is seen from the same few units all run: a coarse copy of him would only
    // pop in and out as the camera lags.
    made = name.starts_with("barong") ? it->second() : WithCoarse(it->second);
  } else {
    LOG_WARN("no mesh named '", name, "': drawn as a cube (add it to content/art/meshes.cpp)");
    made = Cube(name);
  }
  std::lock_guard lock(*mu);
  return cache->emplace(name, std::move(made)).first->second;
}

}  // namespace content::art
