#include "content/art/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace content::art {

using eng::Vec2;
using eng::Vec3;

float Jitter(int i, int salt) {
  // Unsigned arithmetic makes negative inputs and overflow wrap in a defined way. The same pair
  // gives the same value, and (0, 0) gives exactly 0.
  uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ static_cast<uint32_t>(salt) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFF) / 65535.f;
}

namespace {

thread_local int coarse = 0;  // how many times coarser
thread_local float lost = 0;  // see DetailLost

// Smaller than this, a feature spans about a pixel where the coarse meshes are drawn.
constexpr float kTiny = 0.07f;

int Fewer(int n, int keep) {
  // Halves once per level, rounding up. keep is where halving stops, not a floor: with keep 4, 12
  // sides become 6 at level one and 3 at level two.
  for (int i = 0; i < coarse && n > keep; ++i) n = std::max(3, (n + 1) / 2);
  return n;
}

// How far a round outline of radius r moves when drawn with `sides` sides instead of
// `was`: at most the new polygon's gap from the circle.
float Flattened(float r, int was, int sides) {
  return sides < was ? r * (1.f - std::cos(3.14159265f / static_cast<float>(sides))) : 0.f;
}

float Largest(eng::Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

CoarseScope::CoarseScope() { ++coarse; }
CoarseScope::~CoarseScope() { --coarse; }
bool BuildingCoarse() { return coarse > 0; }
int CoarseLevel() { return coarse; }
void LoseDetail(float size) {
  if (coarse > 0) lost = std::max(lost, size);
}
float DetailLost() { return lost; }
void ForgetDetailLost() { lost = 0; }

bool MeshBuilder::TooSmall(Vec3 extent) const {
  const float size = Largest(eng::Scale(xf.scale, extent));
  return size < kTiny * static_cast<float>(coarse);
}

void MeshBuilder::Tri(Vec3 a, Vec3 b, Vec3 c, eng::Color col, Vec3 outward) {
  a = xf.Point(a);
  b = xf.Point(b);
  c = xf.Point(c);
  const Vec3 out = xf.Dir(outward);
  Vec3 n = eng::Cross(b - a, c - a);
  if (n.SqrLength() < 1e-14f) return;  // degenerate: nothing to see
  if (eng::Dot(n, out) < 0) {
    std::swap(b, c);
    n = -n;
  }
  n = n.Normalized();
  if (onGround && n.y < -0.999f && std::max({a.y, b.y, c.y}) <= 1e-3f) return;
  const auto base = static_cast<uint32_t>(mesh_.positions.size());
  for (const Vec3& p : {a, b, c}) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(col);
  }
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
  solidOf_.push_back(solid_);
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, eng::Color col, Vec3 outward) {
  // Corners must run round the edge in order, as the split is along a-c.
  Tri(a, b, c, col, outward);
  Tri(a, c, d, col, outward);
}

void MeshBuilder::Box(Vec3 c, Vec3 s, eng::Color col, unsigned faces) {
  Taper(c, s, 1.f, 1.f, col, faces);
}

void MeshBuilder::Taper(Vec3 c, Vec3 s, float tx, float tz, eng::Color col, unsigned faces) {
  if (TooSmall(s)) return LoseDetail(Largest(eng::Scale(xf.scale, s)));
  const Closed closed(*this, faces == kAllFaces);
  const Vec3 h = s * 0.5f;
  auto P = [&](float x, float y, float z) {
    const float kx = y > 0 ? tx : 1.f, kz = y > 0 ? tz : 1.f;
    return c + Vec3{x * h.x * kx, y * h.y, z * h.z * kz};
  };
  const Vec3 bottom[4] = {P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1)};
  const Vec3 top[4] = {P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1)};
  if (faces & kBottom) Quad(bottom[0], bottom[1], bottom[2], bottom[3], col, {0, -1, 0});
  if (faces & kTop) Quad(top[0], top[1], top[2], top[3], col, {0, 1, 0});
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (!(faces & (i % 2 ? kSidesX : kEndsZ))) continue;  // sides 0, 2 face -z, +z
    const Vec3 mid = (bottom[i] + bottom[j] + top[i] + top[j]) * 0.25f;
    Vec3 out = mid - c;
    out.y = 0;
    Quad(bottom[i], bottom[j], top[j], top[i], col, out);
  }
}

void MeshBuilder::Frustum(Vec3 from, Vec3 to, float r0, float r1, int seg, eng::Color col,
                          bool caps) {
  const Vec3 axis = (to - from).Normalized();
  if (axis.SqrLength() == 0 || seg < 3) return;
  const float r = std::max(r0, r1) * 2.f;
  if (TooSmall(eng::Vec3{r, r, r}) && TooSmall(to - from))
    return LoseDetail(std::max(r * Largest(xf.scale), Largest(eng::Scale(xf.scale, to - from))));
  const int was = seg;
  seg = Fewer(seg, 4);
  LoseDetail(Flattened(std::max(r0, r1) * Largest(xf.scale), was, seg));
  const Closed closed(*this, caps);
  const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3::Up() : Vec3::Right();
  const Vec3 u = eng::Cross(helper, axis).Normalized();
  const Vec3 v = eng::Cross(axis, u);
  auto ring = [&](Vec3 c, float r, int i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(seg);
    return c + (u * std::cos(a) + v * std::sin(a)) * r;
  };
  for (int i = 0; i < seg; ++i) {
    const float am = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(seg);
    const Vec3 out = u * std::cos(am) + v * std::sin(am);
    const Vec3 a = ring(from, r0, i), b = ring(from, r0, i + 1), c = ring(to, r1, i + 1),
               d = ring(to, r1, i);
    if (r0 > 0) Tri(a, b, c, col, out);
    if (r1 > 0) Tri(a, c, d, col, out);
  }
  // Each cap a fan from one of its corners: two triangles fewer than from its centre.
  for (int i = 1; caps && i + 1 < seg; ++i) {
    if (r0 > 0) Tri(ring(from, r0, 0), ring(from, r0, i), ring(from, r0, i + 1), col, -axis);
    if (r1 > 0) Tri(ring(to, r1, 0), ring(to, r1, i), ring(to, r1, i + 1), col, axis);
  }
}

void MeshBuilder::Ellipsoid(Vec3 c, Vec3 r, int rings, int seg, eng::Color col) {
  if (TooSmall(r * 2.f)) return LoseDetail(Largest(eng::Scale(xf.scale, r * 2.f)));
  const int wasRings = rings, wasSeg = seg;
  rings = Fewer(rings, 3);
  seg = Fewer(seg, 4);
  const float big = Largest(eng::Scale(xf.scale, r));
  // Rings run over half a turn: each is worth two sides.
  LoseDetail(std::max(Flattened(big, wasSeg, seg), Flattened(big, wasRings * 2, rings * 2)));
  const Closed closed(*this, true);
  auto P = [&](int ring, int s) {
    const float th = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
    const float ph = 6.2831853f * static_cast<float>(s) / static_cast<float>(seg);
    return c + Vec3{std::sin(th) * std::cos(ph) * r.x, std::cos(th) * r.y,
                    std::sin(th) * std::sin(ph) * r.z};
  };
  for (int i = 0; i < rings; ++i)
    for (int s = 0; s < seg; ++s) {
      const Vec3 a = P(i, s), b = P(i, s + 1), d = P(i + 1, s + 1), e = P(i + 1, s);
      const Vec3 out = (a + b + d + e) * 0.25f - c;
      if (i > 0) Tri(a, b, d, col, out);
      if (i < rings - 1) Tri(a, d, e, col, out);
    }
}

namespace {

float Cross2(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTri(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Holds for counter-clockwise triangles only; points on an edge count as inside.
  const float d1 = Cross2(a, b, p), d2 = Cross2(b, c, p), d3 = Cross2(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a simple polygon given counter-clockwise.
std::vector<int> Triangulate(const std::vector<Vec2>& p) {
  // idx holds the corners not yet cut off, as indices into p. A square clips corner 0 first,
  // giving 3, 0, 1 and then 1, 2, 3.
  std::vector<int> idx(p.size()), out;
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
  int guard = 0;
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i],
                c = idx[(i + 1) % idx.size()];
      if (Cross2(p[a], p[b], p[c]) <= 0) continue;  // reflex
      bool inside = false;
      for (int k : idx)
        if (k != a && k != b && k != c && InTri(p[k], p[a], p[b], p[c])) inside = true;
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: stop rather than loop
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace

void MeshBuilder::Extrude(const std::vector<Vec2>& outline, float depth, eng::Color col) {
  if (outline.size() < 3) return;
  std::vector<Vec2> p = outline;
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area, negative for a clockwise outline. Triangulate and the side
  // directions below both rely on counter-clockwise order.
  if (area < 0) std::reverse(p.begin(), p.end());
  const float hz = depth * 0.5f;
  const std::vector<int> tris = Triangulate(p);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 a = p[static_cast<size_t>(tris[i])], b = p[static_cast<size_t>(tris[i + 1])],
               c = p[static_cast<size_t>(tris[i + 2])];
    Tri({a.x, a.y, hz}, {b.x, b.y, hz}, {c.x, c.y, hz}, col, {0, 0, 1});
    Tri({a.x, a.y, -hz}, {b.x, b.y, -hz}, {c.x, c.y, -hz}, col, {0, 0, -1});
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    // Taken from the edge, not from the centre, because in a concave outline a side may face the
    // centre. The edge (0, 0) to (1, 0) gives (0, -1).
    const Vec3 out{b.y - a.y, -(b.x - a.x), 0};  // right of a counter-clockwise edge
    Quad({a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz}, {a.x, a.y, hz}, col, out);
  }
}

// Faces are flat, so a corner is shared only by faces in one plane and colour (the two
// halves of a quad, a cap's fan): each such corner is kept once. The window shades every
// vertex of every instance, so this is a third of its vertex work on boxes. Normals that
// differ only by rounding count as one.
namespace {

// Whether p lies in triangle abc, which lies in p's plane.
bool Inside(Vec3 p, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
  constexpr float kSlack = -1e-5f;
  return eng::Dot(eng::Cross(b - a, p - a), n) >= kSlack &&
         eng::Dot(eng::Cross(c - b, p - b), n) >= kSlack &&
         eng::Dot(eng::Cross(a - c, p - c), n) >= kSlack;
}

}  // namespace

// A face is hidden where it lies wholly on a face of another closed shape that looks the
// other way (one tier of a tower standing on the next, a box on a plinth), or wholly
// inside another closed shape (the back of a panel sunk into a wall): seen from its
// front, the other shape is in front of it. A shape's faces in one plane (a box's side,
// a cap's fan) make a convex piece, so corners inside it mean a face inside it; and
// every closed shape the builder makes is convex.
std::vector<bool> MeshBuilder::Hidden() const {
  const size_t n = solidOf_.size();
  std::vector<bool> hidden(n, false);
  const auto& p = mesh_.positions;
  const auto& nn = mesh_.normals;
  // The closed shapes' faces by plane, rounded: a pair split by the rounding is only
  // a face kept that could have gone.
  auto key = [](Vec3 nrm, float d) {
    uint64_t h = 1469598103934665603ull;
    for (float v : {nrm.x, nrm.y, nrm.z, d})
      h = (h ^ static_cast<uint64_t>(std::llround(v * 1000.f))) * 1099511628211ull;
    return h;
  };
  std::unordered_multimap<uint64_t, size_t> planes;
  // Each closed shape's faces and bounds.
  struct Shape {
    std::vector<size_t> faces;
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  };
  std::vector<Shape> shapes(static_cast<size_t>(solids_) + 1);
  for (size_t f = 0; f < n; ++f) {
    if (solidOf_[f] == 0) continue;
    planes.emplace(key(nn[f * 3], eng::Dot(nn[f * 3], p[f * 3])), f);
    Shape& sh = shapes[static_cast<size_t>(solidOf_[f])];
    sh.faces.push_back(f);
    for (int k = 0; k < 3; ++k) {
      const Vec3 v = p[f * 3 + k];
      sh.lo = {std::min(sh.lo.x, v.x), std::min(sh.lo.y, v.y), std::min(sh.lo.z, v.z)};
      sh.hi = {std::max(sh.hi.x, v.x), std::max(sh.hi.y, v.y), std::max(sh.hi.z, v.z)};
    }
  }
  constexpr float kOn = 1e-4f;    // this close to a plane is on it
  constexpr float kDeep = 2e-3f;  // this far behind a plane is well inside it
  for (size_t t = 0; t < n; ++t) {
    const Vec3 nt = nn[t * 3];
    const float dt = eng::Dot(nt, p[t * 3]);
    // The corners of t that lie on each other shape's faces, by shape.
    std::vector<std::pair<int, unsigned>> under;
    const auto [from, to] = planes.equal_range(key(-nt, -dt));
    for (auto fit = from; fit != to && !hidden[t]; ++fit) {
      const size_t f = fit->second;
      const int s = solidOf_[f];
      if (s == solidOf_[t]) continue;
      const Vec3 nf = nn[f * 3];
      if (eng::Dot(nf, nt) > -0.9999f || std::fabs(eng::Dot(nf, p[f * 3]) + dt) > kOn) continue;
      unsigned in = 0;
      for (unsigned k = 0; k < 3; ++k)
        if (Inside(p[t * 3 + k], p[f * 3], p[f * 3 + 1], p[f * 3 + 2], nf)) in |= 1u << k;
      if (!in) continue;
      auto it =
          std::find_if(under.begin(), under.end(), [s](const auto& u) { return u.first == s; });
      if (it == under.end()) it = under.insert(under.end(), {s, 0u});
      it->second |= in;
      hidden[t] = it->second == 7u;
    }
    // Inside a shape: every corner behind all its faces' planes, and not just behind:
    // a face touching the shape's skin could still win a pixel or two where they meet.
    for (size_t s = 1; s < shapes.size() && !hidden[t]; ++s) {
      const Shape& sh = shapes[s];
      if (static_cast<int>(s) == solidOf_[t] || sh.faces.empty()) continue;
      bool within = true;
      for (int k = 0; k < 3 && within; ++k) {
        const Vec3 v = p[t * 3 + k];
        within = v.x > sh.lo.x && v.y > sh.lo.y && v.z > sh.lo.z && v.x < sh.hi.x &&
                 v.y < sh.hi.y && v.z < sh.hi.z;
      }
      for (size_t i = 0; i < sh.faces.size() && within; ++i) {
        const size_t f = sh.faces[i];
        const Vec3 nf = nn[f * 3];
        const float df = eng::Dot(nf, p[f * 3]);
        for (int k = 0; k < 3 && within; ++k) within = eng::Dot(nf, p[t * 3 + k]) - df < -kDeep;
      }
      hidden[t] = within;
    }
  }
  return hidden;
}

eng::MeshRef MeshBuilder::Build(const std::string& name) {
  auto m = std::make_shared<eng::Mesh>();
  m->name = name;
  const std::vector<bool> hidden = Hidden();
  struct Key {
    uint32_t v[10];
    bool operator==(const Key& o) const { return std::equal(v, v + 10, o.v); }
  };
  struct Hash {
    size_t operator()(const Key& k) const {
      uint64_t h = 1469598103934665603ull;
      for (uint32_t x : k.v) h = (h ^ x) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<Key, uint32_t, Hash> seen;
  seen.reserve(mesh_.positions.size());
  std::vector<uint32_t> remap(mesh_.positions.size());
  for (size_t i = 0; i < mesh_.positions.size(); ++i) {
    if (hidden[i / 3]) continue;  // each triangle has corners of its own until here
    const Vec3 p = mesh_.positions[i], n = mesh_.normals[i];
    const eng::Color c = mesh_.colors[i];
    Key k{};
    const float exact[7] = {p.x, p.y, p.z, c.r, c.g, c.b, c.a};
    std::memcpy(k.v, exact, sizeof exact);
    const float q[3] = {n.x, n.y, n.z};
    for (int j = 0; j < 3; ++j) k.v[7 + j] = static_cast<uint32_t>(std::lround(q[j] * 4096.f));
    auto [it, fresh] = seen.try_emplace(k, static_cast<uint32_t>(m->positions.size()));
    if (fresh) {
      m->positions.push_back(p);
      m->normals.push_back(n);
      m->colors.push_back(c);
    }
    remap[i] = it->second;
  }
  m->indices.reserve(mesh_.indices.size());
  for (size_t i = 0; i < mesh_.indices.size(); ++i)
    if (!hidden[i / 3]) m->indices.push_back(remap[mesh_.indices[i]]);
  return m;
}

}  // namespace content::art
