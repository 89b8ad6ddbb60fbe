// The procedural art against the layout the game's volumes assume: a mesh that grows
// past its trigger, or a gate bar that sinks into the lanes, shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/library.h"
#include "content/art/shapes.h"
#include "platform/sdl/effects.h"

namespace {

using eng::Vec3;

struct Bounds {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void Add(Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Vec3 size() const { return hi - lo; }
};

Bounds Of(const eng::Mesh& m) {
  Bounds b;
  for (const Vec3& p : m.positions) b.Add(p);
  return b;
}

const char* kMeshes[] = {"barong",      "barong_ket", "celuluk",     "villager",     "coin",
                         "gong_0",      "gong_1",     "gong_2",      "gong_3",       "gong_4",
                         "gong_5",      "gong_6",     "barricade",   "low_wall",     "high_gate",
                         "missile",     "bullet",     "road",        "ground",       "penjor",
                         "split_gate",  "shrine",     "tree",        "cube",         "sphere",
                         "blob_shadow", "gebogan",    "umbul_umbul", "festive_woman"};

// Every coarse copy too: each is drawn in the full mesh's place somewhere.
TEST(Art, EveryMeshIsSoundAndWoundOutwards) {
  for (const char* name : kMeshes) {
    SCOPED_TRACE(name);
    const eng::MeshRef full = content::art::GetMesh(name);
    ASSERT_TRUE(full);
    EXPECT_EQ(content::art::GetMesh(name), full) << "built once and shared";
    int level = 0;
    for (const eng::Mesh* m = full.get(); m; m = m->coarse.get(), ++level) {
      SCOPED_TRACE("coarse level " + std::to_string(level));
      EXPECT_EQ(m->name, name);
      if (m->coarse) {
        // Worth its own draw, and taking over further off than the one before.
        EXPECT_LE(m->coarse->indices.size() * 5, m->indices.size() * 4);
        EXPECT_GT(m->coarseFrom, 0.f);
        if (m->coarse->coarse) {
          EXPECT_GE(m->coarse->coarseFrom, m->coarseFrom);
        }
      }
      ASSERT_EQ(m->normals.size(), m->positions.size());
      ASSERT_EQ(m->colors.size(), m->positions.size());
      ASSERT_FALSE(m->indices.empty());
      ASSERT_EQ(m->indices.size() % 3, 0u);
      int inward = 0;
      for (size_t i = 0; i < m->indices.size(); i += 3) {
        const uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
        ASSERT_LT(std::max({a, b, c}), m->positions.size());
        const Vec3 n = m->normals[a];
        EXPECT_NEAR(n.Length(), 1.f, 1e-3f);
        // The window culls faces by winding: a face wound against its normal would vanish.
        const Vec3 w =
            eng::Cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
        if (eng::Dot(w, n) <= 0) ++inward;
      }
      EXPECT_EQ(inward, 0);
    }
  }
}

TEST(Art, SizesMatchTheLayout) {
  const struct {
    const char* name;
    Vec3 minSize, maxSize;
    float floorY;  // lowest point, NAN when the mesh is centred on its origin instead
  } table[] = {
      // Up to the plume of his tail, which lies back along the road when he slides.
      {"barong", {0.85f, 1.35f, 1.45f}, {1.15f, 1.95f, 2.05f}, 0.f},
      {"barong_ket", {0.85f, 1.35f, 1.45f}, {1.15f, 1.95f, 2.05f}, 0.f},
      {"celuluk", {1.5f, 2.8f, 0.6f}, {2.2f, 3.2f, 1.4f}, 0.f},
      {"villager", {0.4f, 1.45f, 0.25f}, {0.7f, 1.7f, 0.5f}, 0.f},
      {"coin", {0.45f, 0.45f, 0.04f}, {0.55f, 0.55f, 0.12f}, NAN},
      {"barricade", {1.25f, 1.15f, 0.1f}, {1.4f, 1.25f, 0.45f}, 0.f},
      {"low_wall", {4.5f, 0.65f, 0.3f}, {4.8f, 0.75f, 0.5f}, 0.f},
      {"road", {4.79f, 0.1f, 17.99f}, {4.81f, 0.2f, 18.01f}, -0.1f},
      {"ground", {20.f, 0.1f, 17.99f}, {80.f, 0.3f, 18.01f}, -0.2f},
      {"penjor", {1.2f, 7.f, 0.2f}, {2.5f, 8.5f, 0.8f}, 0.f},  // its sampian above the camera
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.name);
    const Bounds b = Of(*content::art::GetMesh(t.name));
    const Vec3 s = b.size();
    EXPECT_GE(s.x, t.minSize.x);
    EXPECT_LE(s.x, t.maxSize.x);
    EXPECT_GE(s.y, t.minSize.y);
    EXPECT_LE(s.y, t.maxSize.y);
    EXPECT_GE(s.z, t.minSize.z);
    EXPECT_LE(s.z, t.maxSize.z);
    if (std::isnan(t.floorY)) {
      EXPECT_NEAR((b.lo.x + b.hi.x) * 0.5f, 0.f, 0.05f);
      EXPECT_NEAR((b.lo.y + b.hi.y) * 0.5f, 0.f, 0.05f);
    } else {
      EXPECT_NEAR(b.lo.y, t.floorY, 0.02f);
    }
  }
  // The street runs from z 0 to 18 with its top at y 0 (kerbs just above).
  const Bounds road = Of(*content::art::GetMesh("road"));
  EXPECT_NEAR(road.lo.z, 0.f, 1e-3f);
  EXPECT_NEAR(road.hi.z, 18.f, 1e-3f);
  EXPECT_LE(road.hi.y, 0.06f);
  // Pickups float on their origin within the reach of their trigger.
  for (int i = 0; i < 7; ++i) {
    const Bounds g = Of(*content::art::GetMesh("gong_" + std::to_string(i)));
    EXPECT_LE(
        std::max({std::fabs(g.lo.x), std::fabs(g.hi.x), std::fabs(g.lo.y), std::fabs(g.hi.y)}),
        0.62f)
        << i;
  }
}

// Barong Ket is Barong's own rig (names, parents, joints: the hero's clips pose both),
// drawn from part meshes of his own, none of them in Barong's colours of red.
TEST(Art, KetIsBarongsRigInHisOwnLook) {
  const auto& barong = content::art::BarongRig();
  const auto& ket = content::art::BarongKetRig();
  ASSERT_EQ(ket.size(), barong.size());
  for (size_t i = 0; i < ket.size(); ++i) {
    SCOPED_TRACE(ket[i].name);
    EXPECT_EQ(ket[i].name, barong[i].name);
    EXPECT_EQ(ket[i].parent, barong[i].parent);
    EXPECT_EQ(ket[i].joint, barong[i].joint);
    EXPECT_NE(ket[i].mesh, barong[i].mesh);
    const eng::MeshRef mine = content::art::GetMesh(ket[i].mesh);
    const eng::MeshRef his = content::art::GetMesh(barong[i].mesh);
    ASSERT_TRUE(mine && his);
    EXPECT_EQ(mine->name, ket[i].mesh);
    auto reds = [](const eng::Mesh& m) {
      return std::count_if(m.colors.begin(), m.colors.end(), [](const eng::Color& c) {
        return c.r > 0.6f && c.g < 0.25f && c.b < 0.25f;
      });
    };
    EXPECT_EQ(reds(*mine), 0);
    if (ket[i].name == "Head") {
      EXPECT_GT(reds(*his), 0);
      EXPECT_GT(mine->positions.size(), his->positions.size()) << "his own mask";
    }
  }
}

// A hero sliding under the gate must see nothing of it inside the lanes below y 1.4, and
// flying things lead with their body: their trail is behind, along minus z.
TEST(Art, GateLeavesTheLanesOpenAndProjectilesPointAhead) {
  const eng::MeshRef gate = content::art::GetMesh("high_gate");
  float lowestInLanes = 1e9f, top = -1e9f;
  for (const Vec3& p : gate->positions) {
    if (std::fabs(p.x) < 2.3f) lowestInLanes = std::min(lowestInLanes, p.y);
    top = std::max(top, p.y);
  }
  EXPECT_GE(lowestInLanes, 1.38f);
  EXPECT_LE(lowestInLanes, 1.5f);
  EXPECT_GE(top, 2.55f);
  for (const char* name : {"missile", "bullet"}) {
    const Bounds b = Of(*content::art::GetMesh(name));
    EXPECT_GT(-b.lo.z, b.hi.z * 1.5f) << name;
    EXPECT_LT(b.size().x, 0.7f) << name;
  }
}

TEST(Art, SpritesHavePixelsAndShapes) {
  for (const char* name : {"shield_green", "shield_blue", "life", "life_ket", "panel", "button",
                           "slider_fill", "white", "gong_0", "gong_1", "gong_2", "gong_3", "gong_4",
                           "gong_5", "gong_6", "warga", "celuluk"}) {
    SCOPED_TRACE(name);
    const eng::SpriteRef s = content::art::GetSprite(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, name);
    ASSERT_GT(s->width, 0);
    ASSERT_GT(s->height, 0);
    s->Wait();
    ASSERT_EQ(s->rgba.size(), static_cast<size_t>(s->width) * s->height * 4);
    // Drawn in the background to the size promised up front, exactly as if drawn here.
    const eng::SpriteRef here = content::art::BuildSprite(name);
    EXPECT_EQ(here->width, s->width);
    EXPECT_EQ(here->height, s->height);
    EXPECT_TRUE(here->rgba == s->rgba);
    auto alpha = [&](int x, int y) {
      return s->rgba[(static_cast<size_t>(y) * s->width + x) * 4 + 3];
    };
    const int cx = s->width / 2, cy = s->height / 2;
    const std::string n = name;
    if (n == "white") {
      EXPECT_TRUE(std::all_of(s->rgba.begin(), s->rgba.end(), [](uint8_t v) { return v == 255; }));
    } else {
      EXPECT_EQ(alpha(0, 0), 0) << "a corner shows what lies beneath";
    }
    if (n == "panel" || n == "button" || n == "slider_fill") {
      // White, so the image colour tints it.
      const uint8_t* c = &s->rgba[(static_cast<size_t>(cy) * s->width + cx) * 4];
      EXPECT_EQ(c[0], 255);
      EXPECT_EQ(c[1], 255);
      EXPECT_EQ(c[2], 255);
      EXPECT_EQ(c[3], 255);
    }
    long opaque = 0;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) opaque += alpha(x, y) > 200;
    EXPECT_GT(opaque, s->width * s->height / 6) << "a picture, not a speck";
  }
  // (Both made above.)
  const uint8_t* green = &content::art::GetSprite("shield_green")->rgba[(40 * 128 + 30) * 4];
  const uint8_t* blue = &content::art::GetSprite("shield_blue")->rgba[(40 * 128 + 30) * 4];
  EXPECT_GT(green[1], green[2]);
  EXPECT_GT(blue[2], blue[1]);
}

}  // namespace

// Every effect the game names draws all its particles, visible and near where it plays,
// at any age; a name the table lacks is drawn as sparks rather than nothing.
TEST(Art, EveryEffectDrawsItsParticlesNearItsOrigin) {
  const Vec3 origin{1, 0, 5};
  for (const char* name : {"sparks", "shield", "stars", "magic", "rescue"}) {
    const eng::ParticleEffectRef fx = content::art::GetEffect(name);
    ASSERT_TRUE(fx) << name;
    EXPECT_EQ(fx->name, name);
    for (float age : {0.f, 0.3f, 1.7f, 40.f}) {
      std::vector<float> out;
      sdlgl::EmitEffect(*fx, origin, {1, 1, 1, 1}, age, 100.f + age, out);
      ASSERT_EQ(out.size(), static_cast<size_t>(fx->count) * 9) << name;
      for (size_t i = 0; i < out.size(); i += 9) {
        const Vec3 p{out[i], out[i + 1], out[i + 2]};
        EXPECT_LT((p - origin).Length(), 4.f) << name << " at " << age;
        EXPECT_GT(out[i + 3], 0.f) << name;
        for (size_t k = 4; k < 8; ++k) EXPECT_TRUE(out[i + k] >= 0.f && out[i + k] <= 1.f) << name;
      }
    }
  }
  EXPECT_EQ(content::art::GetEffect("no such effect")->name, "sparks");
}

// A face lying on another closed shape's face, looking into it, or wholly inside another
// closed shape, is never seen and is left out; one on an open shape (a lone quad) is
// not, nor one a gap away, nor one on a shape's skin.
TEST(Art, FacesOnAnotherShapeAreLeftOut) {
  using content::art::MeshBuilder;
  const eng::Color c{1, 1, 1};
  const struct {
    const char* what;
    void (*make)(MeshBuilder&, eng::Color);
    size_t triangles;
  } table[] = {
      {"a box on a wider one: its bottom goes, the wider top stays",
       [](MeshBuilder& b, eng::Color c) {
         b.Box({0, 0.5f, 0}, {2, 1, 2}, c);
         b.Box({0, 1.5f, 0}, {1, 1, 1}, c);
       },
       22},
      {"two alike, stacked: both faces between them go",
       [](MeshBuilder& b, eng::Color c) {
         b.Box({0, 0.5f, 0}, {1, 1, 1}, c);
         b.Box({0, 1.5f, 0}, {1, 1, 1}, c);
       },
       20},
      {"a box on a lone quad: both stay",
       [](MeshBuilder& b, eng::Color c) {
         b.Quad({-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, c, {0, 1, 0});
         b.Box({0, 1.5f, 0}, {1, 1, 1}, c);
       },
       14},
      {"a hundredth apart: all stay",
       [](MeshBuilder& b, eng::Color c) {
         b.Box({0, 0.5f, 0}, {2, 1, 2}, c);
         b.Box({0, 1.51f, 0}, {1, 1, 1}, c);
       },
       24},
      {"a plate sunk halfway into a box: its face inside goes",
       [](MeshBuilder& b, eng::Color c) {
         b.Box({0, 0.5f, 0}, {2, 1, 2}, c);
         b.Box({0, 0.5f, 1}, {1, 0.5f, 0.1f}, c);
       },
       22},
      {"a plate on a box's skin, facing out: it stays",
       [](MeshBuilder& b, eng::Color c) {
         b.Box({0, 0.5f, 0}, {2, 1, 2}, c);
         b.Quad({-0.5f, 0.2f, -1}, {0.5f, 0.2f, -1}, {0.5f, 0.8f, -1}, {-0.5f, 0.8f, -1}, c,
                {0, 0, -1});
       },
       14},
      {"a cylinder on a box: its bottom cap goes",
       [](MeshBuilder& b, eng::Color c) {
         b.Box({0, 0.5f, 0}, {2, 1, 2}, c);
         b.Frustum({0, 1, 0}, {0, 2, 0}, 0.5f, 0.5f, 6, c);
       },
       12 + 12 + 4},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.what);
    MeshBuilder b;
    t.make(b, c);
    EXPECT_EQ(b.Build("case")->indices.size() / 3, t.triangles);
  }
}
