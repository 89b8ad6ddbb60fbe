// The interface's pictures, drawn in code: flat shapes with smooth edges for the HUD,
// and the gamelan pieces and Barong's mask rendered from their own meshes, so the
// information panel shows exactly what the player picked up.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "content/art/library.h"
#include "content/art/palette.h"
#include "engine/core/log.h"
#include "game/core/asset_names.h"

namespace content::art {

namespace {

using eng::Color;
using eng::Vec3;

struct Canvas {
  int w, h;
  std::vector<float> px;  // straight RGBA
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0.f) {}
  // Source-over with coverage `a` (0..1).
  void Blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    float* d = &px[(static_cast<size_t>(y) * w + x) * 4];
    const float sa = c.a * std::min(a, 1.f), da = d[3] * (1 - sa), oa = sa + da;
    if (oa <= 0) return;
    d[0] = (c.r * sa + d[0] * da) / oa;
    d[1] = (c.g * sa + d[1] * da) / oa;
    d[2] = (c.b * sa + d[2] * da) / oa;
    d[3] = oa;
  }
  // Fills where the signed distance sd(x, y) < 0, anti-aliased over one pixel.
  template <class F>
  void Fill(F sd, Color c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = sd(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        Blend(x, y, c, std::clamp(0.5f - d, 0.f, 1.f));
      }
  }
  std::vector<uint8_t> Done() const {
    std::vector<uint8_t> rgba(px.size());
    for (size_t i = 0; i < px.size(); ++i)
      rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(px[i], 0.f, 1.f) * 255.f));
    return rgba;
  }
};

float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// A heater shield: straight top, sides curving into a point at the bottom.
float ShieldShape(float x, float y, float size, float inset) {
  const float u = (x / size - 0.5f) * 2.f, v = y / size;  // u -1..1 across, v 0 top .. 1 bottom
  const float top = 0.1f + inset, bottom = 0.94f - inset;
  const float halfW =
      (v < 0.5f ? 0.82f
                : 0.82f * std::sqrt(std::max(0.f, 1.f - std::pow((v - 0.5f) / 0.44f, 2.f)))) -
      inset;
  const float dx = std::fabs(u) - halfW, dy = std::max(top - v, v - bottom);
  return std::max(dx, dy) * size * 0.5f;
}

std::vector<uint8_t> Shield(int n, Color fill) {
  Canvas c(n, n);
  const float s = static_cast<float>(n);
  c.Fill([&](float x, float y) { return ShieldShape(x, y, s, 0.f); }, palette::kWhite);
  c.Fill([&](float x, float y) { return ShieldShape(x, y, s, 0.07f); }, fill);
  const Color light{std::min(fill.r * 1.35f, 1.f), std::min(fill.g * 1.35f, 1.f),
                    std::min(fill.b * 1.35f, 1.f)};
  c.Fill([&](float x, float y) { return std::max(ShieldShape(x, y, s, 0.07f), x - s * 0.5f); },
         light);
  // A golden flower of the feast in the middle.
  for (int k = 0; k < 5; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 5.f - 1.5708f;
    c.Fill(
        [&](float x, float y) {
          return Circle(x, y, s * 0.5f + std::cos(a) * s * 0.1f, s * 0.45f + std::sin(a) * s * 0.1f,
                        s * 0.085f);
        },
        palette::kGold);
  }
  c.Fill([&](float x, float y) { return Circle(x, y, s * 0.5f, s * 0.45f, s * 0.06f); },
         palette::kWhite);
  return c.Done();
}

std::vector<uint8_t> Rounded(int n, float radius, bool shaded) {
  Canvas c(n, n);
  const float s = static_cast<float>(n);
  c.Fill(
      [&](float x, float y) {
        return RoundRect(x, y, s * 0.5f, s * 0.5f, s * 0.5f - 1, s * 0.5f - 1, radius);
      },
      {1, 1, 1, 1});
  if (shaded) {
    // A button's lower edge a little darker, so it reads as pressable under any tint.
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float* d = &c.px[(static_cast<size_t>(y) * n + x) * 4];
        const float k = y > n * 3 / 4 ? 0.82f : 1.f;
        d[0] *= k;
        d[1] *= k;
        d[2] *= k;
      }
  }
  return c.Done();
}

// A software rasteriser for mesh portraits: orthographic, depth-tested, lit like the
// game's sun, four samples a pixel.
std::vector<uint8_t> Portrait(const eng::MeshRef& mesh, eng::Quat view, int n,
                              float zoomY0 = -1e9f) {
  const int ss = 2, N = n * ss;
  std::vector<Vec3> p(mesh->positions.size());
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  const eng::Quat inv = view.Inverse();
  for (size_t i = 0; i < p.size(); ++i) {
    p[i] = inv * mesh->positions[i];
    if (mesh->positions[i].y < zoomY0) continue;
    lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y), std::min(lo.z, p[i].z)};
    hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y), std::max(hi.z, p[i].z)};
  }
  const float span = std::max(hi.x - lo.x, hi.y - lo.y) * 1.08f;
  const float cx = (lo.x + hi.x) * 0.5f, cy = (lo.y + hi.y) * 0.5f;
  auto toPx = [&](Vec3 v) {
    return Vec3{(v.x - cx) / span * N + N * 0.5f, (cy - v.y) / span * N + N * 0.5f, v.z};
  };
  std::vector<float> depth(static_cast<size_t>(N) * N, 1e9f);
  std::vector<Color> color(static_cast<size_t>(N) * N, Color{0, 0, 0, 0});
  const Vec3 toSun = inv * Vec3{0.45f, 0.7f, -0.55f}.Normalized();
  const Vec3 viewSun{-0.4f, 0.6f, -0.7f};  // light from the viewer's upper left
  (void)toSun;
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const uint32_t ia = mesh->indices[t], ib = mesh->indices[t + 1], ic = mesh->indices[t + 2];
    const Vec3 a = toPx(p[ia]), b = toPx(p[ib]), c = toPx(p[ic]);
    const Vec3 nrm = (inv * mesh->normals[ia]).Normalized();
    if (nrm.z > 0.05f) continue;  // faces away from the viewer (who looks along +z)
    const float lit = 0.55f + 0.55f * std::max(0.f, eng::Dot(nrm, viewSun.Normalized()));
    const Color base = mesh->colors[ia];
    const Color col{std::min(base.r * lit, 1.f), std::min(base.g * lit, 1.f),
                    std::min(base.b * lit, 1.f), 1};
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(N - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(N - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const float w2 = 1.f - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const size_t k = static_cast<size_t>(y) * N + x;
        if (z < depth[k]) {
          depth[k] = z;
          color[k] = col;
        }
      }
  }
  Canvas out(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float r = 0, g = 0, bl = 0, al = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          const Color& c = color[static_cast<size_t>(y * ss + j) * N + (x * ss + i)];
          r += c.r * c.a;
          g += c.g * c.a;
          bl += c.b * c.a;
          al += c.a;
        }
      float* d = &out.px[(static_cast<size_t>(y) * n + x) * 4];
      if (al > 0) {
        d[0] = r / al;
        d[1] = g / al;
        d[2] = bl / al;
      }
      d[3] = al / (ss * ss);
    }
  return out.Done();
}

// A hand pointing up with its index finger, white with a dark rim, for the swipe hints.
std::vector<uint8_t> Hand(int n) {
  Canvas c(n, n);
  auto capsule = [](float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - dx * t, py - dy * t) - r;
  };
  auto hand = [&](float x, float y) {
    float d = RoundRect(x, y, 70, 88, 28, 26, 12);       // palm
    d = std::min(d, capsule(x, y, 56, 20, 56, 80, 10));  // index finger
    d = std::min(d, capsule(x, y, 75, 62, 75, 78, 9));   // folded fingers
    d = std::min(d, capsule(x, y, 90, 66, 90, 80, 8.5f));
    d = std::min(d, capsule(x, y, 36, 78, 46, 96, 9));     // thumb
    d = std::min(d, RoundRect(x, y, 70, 116, 22, 10, 4));  // cuff
    return d;
  };
  c.Fill([&](float x, float y) { return hand(x, y) - 5.f; }, {0.18f, 0.1f, 0.05f, 1});
  c.Fill(hand, {1, 0.97f, 0.92f, 1});
  c.Fill([&](float x, float y) { return RoundRect(x, y, 70, 116, 20, 8, 3); }, palette::kGold);
  return c.Done();
}

// The red flash of a hit: clear in the middle, strongest at the very edge; stretched
// over the whole screen and tinted by its image.
std::vector<uint8_t> EdgeGlow(int n) {
  std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = std::fabs((static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2 - 1);
      const float v = std::fabs((static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2 - 1);
      const float a = std::clamp((std::max(u, v) - 0.6f) / 0.4f, 0.f, 1.f);
      rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] =
          static_cast<uint8_t>(std::lround(a * a * 255));
    }
  return rgba;
}

// A sprite as what it takes to draw it: its size is known at once, its pixels later.
struct Recipe {
  int size = 8;  // square
  std::function<std::vector<uint8_t>(int size)> draw;
};

// Portraits look their mesh up as they are drawn, so the mesh too is made off the main
// thread when nothing has asked for it yet.
Recipe MeshPortrait(const std::string& mesh, eng::Quat view, int n, float zoomY0 = -1e9f) {
  return {n, [=](int size) { return Portrait(GetMesh(mesh), view, size, zoomY0); }};
}

Recipe Find(const std::string& name) {
  if (name == game::sprites::kShieldGreen)
    return {128, [](int n) { return Shield(n, {0.15f, 0.65f, 0.3f}); }};
  if (name == game::sprites::kShieldBlue)
    return {128, [](int n) { return Shield(n, {0.15f, 0.4f, 0.85f}); }};
  if (name == game::sprites::kPanel || name == game::sprites::kSliderFill)
    return {64, [](int n) { return Rounded(n, 16, false); }};
  if (name == game::sprites::kButton) return {64, [](int n) { return Rounded(n, 16, true); }};
  if (name == game::sprites::kHand) return {128, Hand};
  if (name == game::sprites::kEdgeGlow) return {64, EdgeGlow};
  // Barong's mask, seen from the front: his head above the shoulders.
  if (name == game::sprites::kLife)
    return MeshPortrait("barong", eng::Quat::Euler(0, 180, 0), 96, 0.75f);
  if (name == game::sprites::kLifeKet)
    return MeshPortrait("barong_ket", eng::Quat::Euler(0, 180, 0), 96, 0.75f);
  if (name == game::sprites::kVillager)
    return MeshPortrait("villager", eng::Quat::Euler(0, 160, 0), 128);
  if (name == game::sprites::kCeluluk)
    return MeshPortrait("celuluk", eng::Quat::Euler(0, 180, 0), 128);
  if (name.size() == 6 && name.rfind("gong_", 0) == 0 && name[5] >= '0' && name[5] <= '6')
    return MeshPortrait(name, eng::Quat::Euler(15, 160, 0), 128);
  if (name != game::sprites::kWhite)
    LOG_WARN("no sprite named '", name, "': drawn white (add it to content/art/sprites.cpp)");
  return {8, [](int n) {
            Canvas c(n, n);
            c.Fill([](float, float) { return -1.f; }, {1, 1, 1, 1});
            return c.Done();
          }};
}

}  // namespace

eng::SpriteRef BuildSprite(const std::string& name) {
  const Recipe r = Find(name);
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->width = s->height = r.size;
  s->rgba = r.draw(r.size);
  return s;
}

std::vector<uint8_t> AppIcon(int size, bool maskable) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), mid = s * 0.5f;
  // A launcher may cut a maskable icon to a circle of 80 % of its side: the disc and the
  // mask stay inside it, the dark ground fills the rest.
  const float disc = maskable ? s * 0.4f : s * 0.5f - 1.f;
  if (maskable) c.Fill([](float, float) { return -1.f; }, palette::kBlack);
  c.Fill([&](float x, float y) { return Circle(x, y, mid, mid, disc); }, palette::kGold);
  c.Fill([&](float x, float y) { return Circle(x, y, mid, mid, disc * 0.9f); }, palette::kRed);
  const int face = std::max(8, static_cast<int>(disc * 1.45f));
  const std::vector<uint8_t> mask =
      Portrait(GetMesh("barong"), eng::Quat::Euler(0, 180, 0), face, 0.75f);
  const int x0 = (size - face) / 2, y0 = (size - face) / 2 + face / 20;
  for (int y = 0; y < face; ++y)
    for (int x = 0; x < face; ++x) {
      const uint8_t* m = &mask[(static_cast<size_t>(y) * face + x) * 4];
      c.Blend(x0 + x, y0 + y, {m[0] / 255.f, m[1] / 255.f, m[2] / 255.f, 1}, m[3] / 255.f);
    }
  return c.Done();
}

eng::SpriteRef GetSprite(const std::string& name) {
  // Never torn down: the background may still be drawing as the program ends.
  static auto* mu = new std::mutex;
  static auto* cache = new std::map<std::string, eng::SpriteRef>;
  std::lock_guard lock(*mu);
  auto& slot = (*cache)[name];
  if (!slot) {
    Recipe r = Find(name);
    const int n = r.size;
    slot = eng::MakeSpriteLater(name, n, n, [n, draw = std::move(r.draw)] { return draw(n); });
  }
  return slot;
}

}  // namespace content::art
