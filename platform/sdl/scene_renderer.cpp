#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/sdl/effects.h"

namespace sdlgl {

namespace {

// Late afternoon on a feast day: a low golden sun from behind the camera's right
// shoulder, a blue sky fading to a peach haze on the horizon, which is also the fog's
// colour. The fog keeps off the first forty units, so the road the hero reads keeps
// its contrast.
const eng::Vec3 kToSun = eng::Vec3{0.55f, 0.5f, -0.65f}.Normalized();
const eng::Color kHorizon{0.98f, 0.84f, 0.66f};
const float kFogStart = 40.f, kFogEnd = 120.f;

// A vertex lit by the sun and the sky, and fogged: the fog is mixed in here rather than
// at every pixel (a face has one colour, so it comes out the same, and llvmpipe spends
// about 7 % of the frame less on it).
const char* kMeshShade = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec2 uFog;
uniform vec3 uFogColor;
vec4 Shade() {
  vec4 p = vec4(aPos, 1.0);
  vec3 wp = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  vec3 n = vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal));
  n = normalize(n + vec3(0.0, 1e-6, 0.0));
  float sun = max(dot(n, uLightDir), 0.0);
  vec3 ambient = mix(vec3(0.36, 0.27, 0.22), vec3(0.46, 0.52, 0.66), n.y * 0.5 + 0.5);
  vec3 light = ambient + vec3(1.0, 0.8, 0.56) * 0.86 * sun;
  float d = clamp((length(wp - uCamPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  gl_Position = uViewProj * vec4(wp, 1.0);
  return vec4(mix(aColor.rgb * iColor.rgb * light, uFogColor, d * (2.0 - d)),
              aColor.a * iColor.a);
}
)";

// Opaque meshes carry one value less to every pixel.
const char* kOpaqueVs = R"(
out vec3 vColor;
void main() { vColor = Shade().rgb; }
)";

const char* kOpaqueFs = R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

const char* kBlendedVs = R"(
out vec4 vColor;
void main() { vColor = Shade(); }
)";

const char* kBlendedFs = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Particles come as one streamed triangle list, already turned to face the camera: an
// instanced quad apiece cost the driver an allocation per instance.
const char* kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vShape;
void main() {
  vUv = aCorner;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Discs for sparks and motes; a four-pointed twinkle for stars.
const char* kParticleFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vShape;
out vec4 oColor;
void main() {
  vec2 a = abs(vUv);
  float disc = 1.0 - smoothstep(0.35, 1.0, length(vUv));
  float star = max(1.0 - smoothstep(0.0, 0.22, a.x * a.y * 4.0 + length(vUv) * 0.25),
                   1.0 - smoothstep(0.2, 0.45, length(vUv)));
  float k = mix(disc, star, vShape);
  if (k < 0.01) discard;
  oColor = vec4(vColor.rgb, vColor.a * k);
}
)";

// The sky: a screen-filling grid at the far plane, drawn after the opaque pass so only
// the pixels nothing covers pay for it. Its colour is worked out per grid vertex (the
// gradient is smooth enough), which keeps the per-pixel work to nothing.
const char* kSkyVs = R"(
layout(location = 0) in vec2 aNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uFwd;
out vec3 vColor;
void main() {
  vec3 ray = normalize(uFwd + uRight * aNdc.x + uUp * aNdc.y);
  float h = clamp(ray.y, 0.0, 1.0);
  vec3 horizon = vec3(0.98, 0.84, 0.66);
  vec3 mid = vec3(0.62, 0.76, 0.92);
  vec3 zenith = vec3(0.30, 0.52, 0.86);
  vec3 field = vec3(0.55, 0.6, 0.38);  // below the horizon: far fields in the haze (kField)
  vec3 c = mix(horizon, mid, smoothstep(0.0, 0.18, h));
  c = mix(c, zenith, smoothstep(0.18, 0.7, h));
  vColor = mix(c, field, smoothstep(0.0, -0.25, ray.y));  // all field from kFieldFrom down
  gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

constexpr int kSkyCols = 4, kSkyRows = 48;
// The sky's colour below the horizon, where its shader has faded all the way to it.
const eng::Color kField{0.55f, 0.6f, 0.38f};
constexpr float kFieldFrom = -0.25f;  // the height of a unit ray from which down
// Position, corner, colour, shape.
constexpr int kParticleVertexFloats = 10;
// Reaches past every effect's particles from its origin, for culling the effect whole.
constexpr float kEffectRadius = 3.f;

// The engine works world transforms out once a frame; the renderer only reads them.
WorldXf Placed(const eng::Object& o) {
  const eng::WorldTransform& w = o.world();
  return {w.position, w.rotation, w.scale};
}

// Goes depth first. A disabled component is skipped alone, while an inactive or pending child
// takes its whole subtree with it. The casts are tried in turn, so a component lands in one list
// at most.
void Walk(const eng::Engine& e, const eng::Object& o, const WorldXf& xf, SceneView& out,
          const eng::Camera* mainCam) {
  for (eng::Id cid : o.components()) {
    eng::Component* c = e.LookupComponent(cid);
    if (!c || !c->enabled()) continue;
    if (auto* r = dynamic_cast<const eng::Renderer*>(c)) {
      // Draw uses the mesh without a check, so renderers with none must stop here.
      if (r->mesh) out.renderers.push_back({r, xf, o.id().index});
    } else if (auto* p = dynamic_cast<const eng::ParticleSystem*>(c)) {
      out.effects.push_back({p, xf});
    } else if (auto* cam = dynamic_cast<const eng::Camera*>(c)) {
      // With a main camera given, only that one is taken; without, the first enabled camera met in
      // the walk wins.
      if (cam == mainCam || (!out.camera && !mainCam)) {
        out.camera = cam;
        out.cameraXf = xf;
      }
    }
  }
  for (eng::Id ch : o.children()) {
    const eng::Object* k = e.LookupObject(ch);
    if (k && k->activeSelf() && !k->isPendingRemoval()) Walk(e, *k, Placed(*k), out, mainCam);
  }
}

// Where the fog (d * (2 - d) over its range) leaves an object less than half a level of
// colour from the haze behind it: (1 - d)^2 < 0.5 / 255.
float FogHidden() {
  // sqrt(0.5 / 255) is about 0.044, so d is about 0.956 and the distance 28 + 0.956 * 92, close to
  // 116.
  const float d = 1.f - std::sqrt(0.5f / 255.f);
  return kFogStart + d * (kFogEnd - kFogStart);
}

// Below this many pixels across, an object is not drawn: it would flicker, not show.
constexpr float kMinPixels = 1.5f;

}  // namespace

// pixelsPerUnit is how many pixels one unit spans at distance 1: a height of 720 and a 60-degree
// field give 360 / 0.577, about 624.
Frustum::Frustum(const Mat4& viewProj, eng::Vec3 e, float hidden, float tanHalfFov, int height)
    : eye(e), fogHidden(hidden), pixelsPerUnit(static_cast<float>(height) * 0.5f / tanHalfFov) {
  // The planes from the matrix rows.
  for (int i = 0; i < 6; ++i) {
    // i = 0 and 1 add and subtract row 0 for the left and right planes; row 1 gives bottom and
    // top, row 2 near and far. Points inside have values of zero or more.
    const int row = i / 2;
    const float sign = (i % 2) ? -1.f : 1.f;
    float len = 0;
    for (int k = 0; k < 4; ++k) {
      planes[i][k] = viewProj.at(3, k) + sign * viewProj.at(row, k);
      if (k < 3) len += planes[i][k] * planes[i][k];
    }
    // Only the normal's three parts enter the length, so after the division a plane's value is a
    // distance in world units that Sees can compare with a radius.
    len = std::sqrt(len);
    for (float& v : planes[i]) v /= (len > 0 ? len : 1.f);
  }
}

// Rejects a sphere by fog, then by size on screen, then by the planes. The plane test may keep one
// just outside a corner.
bool Frustum::Sees(eng::Vec3 c, float radius) const {
  const float dist = (c - eye).Length();
  if (dist - radius > fogHidden) return false;
  // Multiplied out to avoid a division. At 624 pixels per unit, a radius of 0.05 at distance 50
  // spans 62.4 / 50, about 1.2 pixels, and is dropped. An eye inside the sphere skips the test.
  if (dist > radius && 2.f * radius * pixelsPerUnit < kMinPixels * dist) return false;
  for (const auto& pl : planes)
    if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -radius) return false;
  return true;
}

// Refills the view from scratch. It points into the engine's components, so it has to be drawn
// before any of them is destroyed.
void CollectScene(const eng::Engine& e, SceneView& out) {
  out.renderers.clear();
  out.effects.clear();
  out.camera = nullptr;
  const eng::Camera* mainCam = eng::Camera::main.get();
  // A main camera that is switched off counts as none, which lets Walk fall back to another.
  if (mainCam && !mainCam->isActiveAndEnabled()) mainCam = nullptr;
  for (bool persistent : {false, true})
    for (const eng::ObjectRef& r : e.SceneRoots(persistent)) {
      const eng::Object* o = r.get();
      if (!o || !o->activeSelf()) continue;
      Walk(e, *o, Placed(*o), out, mainCam);
    }
}

// Needs the GL context still current. Handles still 0 are skipped, so an Init that gave up partway
// can be torn down here.
SceneRenderer::~SceneRenderer() {
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
  for (GLuint p : {opaqueShader_.program, blendedShader_.program, particleProgram_, skyProgram_})
    if (p) glDeleteProgram(p);
}

bool SceneRenderer::Init() {
  // Both mesh programs start their vertex stage with kMeshShade, so the attribute slots agree and
  // one vertex array serves either.
  for (auto [shader, vs, fs] : {std::tuple{&opaqueShader_, kOpaqueVs, kOpaqueFs},
                                std::tuple{&blendedShader_, kBlendedVs, kBlendedFs}}) {
    MeshShader& m = *shader;
    m.program = BuildProgram("mesh", (std::string(kMeshShade) + vs).c_str(), fs);
    if (!m.program) return false;
    m.viewProj = glGetUniformLocation(m.program, "uViewProj");
    m.camPos = glGetUniformLocation(m.program, "uCamPos");
    m.lightDir = glGetUniformLocation(m.program, "uLightDir");
    m.fog = glGetUniformLocation(m.program, "uFog");
    m.fogColor = glGetUniformLocation(m.program, "uFogColor");
  }
  particleProgram_ = BuildProgram("particles", kParticleVs, kParticleFs);
  skyProgram_ = BuildProgram("sky", kSkyVs, kSkyFs);
  if (!particleProgram_ || !skyProgram_) return false;
  pViewProj_ = glGetUniformLocation(particleProgram_, "uViewProj");
  sRight_ = glGetUniformLocation(skyProgram_, "uRight");
  sUp_ = glGetUniformLocation(skyProgram_, "uUp");
  sFwd_ = glGetUniformLocation(skyProgram_, "uFwd");

  glGenBuffers(1, &instanceVbo_);

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei stride = kParticleVertexFloats * sizeof(float);
  const int sizes[4] = {3, 2, 4, 1};
  // The step adds the current size before moving on, so the float offsets run 0, 3, 5, 9. The
  // pointers record particleVbo_, which is why DrawParticles only has to refill that buffer.
  for (int a = 0, at = 0; a < 4; at += sizes[a++]) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(at * sizeof(float)));
  }
  glBindVertexArray(0);

  std::vector<float> grid;
  auto at = [](int i, int n) { return -1.f + 2.f * static_cast<float>(i) / static_cast<float>(n); };
  for (int r = 0; r < kSkyRows; ++r)
    for (int c = 0; c < kSkyCols; ++c) {
      const float x0 = at(c, kSkyCols), x1 = at(c + 1, kSkyCols), y0 = at(r, kSkyRows),
                  y1 = at(r + 1, kSkyRows);
      grid.insert(grid.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  return true;
}

const SceneRenderer::GpuMesh* SceneRenderer::Upload(const eng::MeshRef& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) return &it->second;
  GpuMesh g;
  g.keep = mesh;
  const size_t n = mesh->positions.size();
  // Interleaved: position, normal (floats), colour (bytes).
  struct V {
    float p[3], n[3];
    uint8_t c[4];
  };
  std::vector<V> verts(n);
  for (size_t i = 0; i < n; ++i) {
    const eng::Vec3 p = mesh->positions[i];
    const eng::Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : eng::Vec3::Up();
    const eng::Color c = i < mesh->colors.size() ? mesh->colors[i] : eng::Color{};
    verts[i] = V{{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {}};
    const float cc[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 4; ++k)
      verts[i].c[k] = static_cast<uint8_t>(std::lround(eng::Clamp01(cc[k]) * 255.f));
  }
  std::vector<uint32_t> idx;
  idx.reserve(mesh->indices.size());
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
    if (a < n && b < n && c < n)
      idx.insert(idx.end(), {a, b, c});  // a broken mesh draws what is sound
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                        reinterpret_cast<void*>(offsetof(V, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                        reinterpret_cast<void*>(offsetof(V, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                        reinterpret_cast<void*>(offsetof(V, c)));
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // Short indices where they reach every corner: llvmpipe's draw module splits a draw
  // into pieces index by index, and takes those of 16 bits in half the reads.
  if (n <= 65536) {
    const std::vector<uint16_t> shorts(idx.begin(), idx.end());
    g.indexType = GL_UNSIGNED_SHORT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)),
                 shorts.data(), GL_STATIC_DRAW);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int k = 0; k < 4; ++k) {
    glEnableVertexAttribArray(3 + k);
    glVertexAttribDivisor(3 + k, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(idx.size());
  eng::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const eng::Vec3& p : mesh->positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  if (!mesh->positions.empty()) {
    g.centre = (lo + hi) * 0.5f;
    g.radius = (hi - lo).Length() * 0.5f;
  }
  return &meshes_.emplace(mesh.get(), std::move(g)).first->second;
}

void SceneRenderer::DrawBatches(std::unordered_map<const eng::Mesh*, Batch>& batches, Order order,
                                DrawStats& stats) {
  // Opaque things near first, batches and the instances inside them, so the depth test
  // turns away most of what lies behind before it is shaded; translucent ones far first,
  // so each blends over what is behind it.
  const bool far = order == Order::FarFirst;
  drawOrder_.clear();
  size_t total = 0;
  for (auto& [k, b] : batches) {
    if (b.order.empty()) continue;
    if (far)
      std::sort(b.order.begin(), b.order.end(), std::greater<>());
    else
      std::sort(b.order.begin(), b.order.end());
    b.first = b.order.front().first;
    b.sorted.clear();
    for (const auto& [d, i] : b.order)
      b.sorted.insert(b.sorted.end(), b.data.begin() + i * 16, b.data.begin() + (i + 1) * 16);
    total += b.sorted.size();
    drawOrder_.push_back(&b);
  }
  if (total == 0) return;
  std::sort(drawOrder_.begin(), drawOrder_.end(), [far](const Batch* a, const Batch* b) {
    return far ? a->first > b->first : a->first < b->first;
  });
  // Every batch's instances in one upload, in the order drawn: a browser pays for each
  // call that carries data across to its GPU process.
  upload_.clear();
  for (const Batch* b : drawOrder_)
    upload_.insert(upload_.end(), b->sorted.begin(), b->sorted.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t bytes = total * sizeof(float);
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  // A fresh store each time, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
  size_t offset = 0;
  for (const Batch* b : drawOrder_) {
    glBindVertexArray(b->mesh->vao);
    for (int a = 0; a < 4; ++a)
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                            reinterpret_cast<void*>(offset + a * 4 * sizeof(float)));
    const GLsizei n = static_cast<GLsizei>(b->sorted.size() / 16);
    glDrawElementsInstanced(GL_TRIANGLES, b->mesh->count, b->mesh->indexType, nullptr, n);
    ++stats.drawCalls;
    // Hand what is queued to the rasteriser's threads every few thousand triangles, so
    // they draw while this thread works out the next vertices: llvmpipe otherwise starts
    // only when the frame's scene is finished, and one core waits for the other.
    sinceFlush_ += static_cast<long long>(n) * (b->mesh->count / 3);
    if (flushTriangles > 0 && sinceFlush_ >= flushTriangles) {
      glFlush();
      sinceFlush_ = 0;
    }
    stats.instances += n;
    stats.triangles += static_cast<long long>(n) * (b->mesh->count / 3);
    stats.meshes.push_back(
        {b->mesh->keep.get(), n, static_cast<long long>(n) * (b->mesh->count / 3)});
    offset += b->sorted.size() * sizeof(float);
  }
  glBindVertexArray(0);
}

void SceneRenderer::Draw(const SceneView& view, int width, int height, double time,
                         DrawStats& stats) {
  stats.drawCalls = stats.instances = stats.particles = 0;
  stats.triangles = 0;
  stats.meshes.clear();  // keeps its room: no allocation a frame
  sinceFlush_ = 0;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
  float fov = 60.f, zn = 0.3f, zf = 200.f;
  WorldXf cam{{0, 3, -6}, eng::Quat::Euler(15, 0, 0), eng::Vec3::One()};
  if (view.camera) {
    fov = view.camera->VerticalFieldOfView(aspect);
    zn = std::max(view.camera->nearClipPlane, 1e-3f);
    zf = std::max(view.camera->farClipPlane, zn * 2.f);
    cam = view.cameraXf;
  }
  const Mat4 viewProj = Perspective(fov, aspect, zn, zf) * View(cam.pos, cam.rot);
  const eng::Vec3 right = cam.rot * eng::Vec3::Right(), up = cam.rot * eng::Vec3::Up(),
                  fwd = cam.rot * eng::Vec3::Forward();

  // The sky pass paints every pixel no mesh covers, but for the rows that see only the
  // fields: the clear paints those, at a fraction of the cost.
  glDepthMask(GL_TRUE);
  glClearColor(kField.r, kField.g, kField.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise seen from outside in the runtime's left-handed
  // space, which is clockwise on the screen.
  glFrontFace(GL_CW);

  for (auto* m : {&opaque_, &blended_})
    for (auto& [k, b] : *m) {
      b.data.clear();
      b.order.clear();
    }
  const float tanHalf = std::tan(fov * eng::kDeg2Rad * 0.5f);
  const Frustum frustum(viewProj, cam.pos, std::min(zf, FogHidden()), tanHalf, height);
  const float t = static_cast<float>(time);
  // A smaller picture steps down to the coarse copies sooner: what they lack is as
  // small on it at a shorter distance.
  const float coarseScale = frustum.pixelsPerUnit / eng::Mesh::kCoarsePixelsPerUnit;
  for (const auto& it : view.renderers) {
    const eng::Renderer& r = *it.renderer;
    const GpuMesh* g = Upload(r.mesh);
    if (g->count == 0) continue;
    WorldXf xf = it.xf;
    eng::Color c = r.material.color;
    // A per-object phase so a row of coins does not move as one.
    const float phase = static_cast<float>(it.objectIndex % 97) * 0.61f;
    if (r.motion == eng::Renderer::Motion::SpinBob) {
      xf.rot = (xf.rot *
                eng::Quat::AngleAxis(std::fmod(t * 200.f + phase * 57.f, 360.f), eng::Vec3::Up()))
                   .Normalized();
      xf.pos.y += 0.08f * std::sin(t * 4.f + phase);
    } else if (r.motion == eng::Renderer::Motion::Glint) {
      xf.rot = (xf.rot * eng::Quat::AngleAxis(25.f * std::sin(t * 1.7f + phase), eng::Vec3::Up()))
                   .Normalized();
      xf.pos.y += 0.05f * std::sin(t * 2.f + phase);
      const float g2 = std::pow(std::max(0.f, std::sin(t * 3.f + phase)), 12.f);
      const float k = 1.f + 0.9f * g2;
      c = {c.r * k, c.g * k, c.b * k, c.a};
    }
    if (c.a <= 0.f) continue;
    const Mat4 m = Trs(xf.pos, xf.rot, xf.scale);
    const eng::Vec3 centre = xf.pos + xf.rot * eng::Scale(xf.scale, g->centre);
    const float radius =
        g->radius * std::max({std::fabs(xf.scale.x), std::fabs(xf.scale.y), std::fabs(xf.scale.z)});
    if (!frustum.Sees(centre, radius)) continue;
    const float dist = (centre - cam.pos).Length();
    const eng::MeshRef* drawn = &r.mesh;
    while ((*drawn)->coarse && dist - radius > (*drawn)->coarseFrom * coarseScale)
      drawn = &(*drawn)->coarse;
    if (drawn != &r.mesh) g = Upload(*drawn);
    Batch& b = (c.a < 0.999f ? blended_ : opaque_)[drawn->get()];
    b.mesh = g;
    b.order.push_back({std::max(dist - radius, 0.f), static_cast<uint32_t>(b.data.size() / 16)});
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) b.data.push_back(m.at(row, col));
    b.data.insert(b.data.end(), {c.r, c.g, c.b, c.a});
  }

  auto use = [&](const MeshShader& m) {
    glUseProgram(m.program);
    glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(m.camPos, cam.pos.x, cam.pos.y, cam.pos.z);
    glUniform3f(m.lightDir, kToSun.x, kToSun.y, kToSun.z);
    glUniform2f(m.fog, kFogStart, std::max(kFogEnd, kFogStart + 1.f));
    glUniform3f(m.fogColor, kHorizon.r, kHorizon.g, kHorizon.b);
  };
  use(opaqueShader_);
  DrawBatches(opaque_, Order::NearFirst, stats);

  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawSky(right, up, fwd, tanHalf, aspect);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  use(blendedShader_);
  DrawBatches(blended_, Order::FarFirst, stats);
  DrawParticles(view, time, frustum, viewProj, right, up, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  ++stats.drawCalls;  // the sky
}

void SceneRenderer::DrawSky(eng::Vec3 r, eng::Vec3 u, eng::Vec3 f, float tanHalf, float aspect) {
  glUseProgram(skyProgram_);
  const eng::Vec3 rs = r * (tanHalf * aspect), us = u * tanHalf;
  glUniform3f(sRight_, rs.x, rs.y, rs.z);
  glUniform3f(sUp_, us.x, us.y, us.z);
  glUniform3f(sFwd_, f.x, f.y, f.z);
  // A row whose every corner sees only the fields would paint the clear colour again:
  // from the bottom up, such rows are left out (about half the sky, looking down the
  // street). The rest is drawn as it always was, so no pixel changes.
  auto fieldOnly = [&](int row) {
    const float y = -1.f + 2.f * static_cast<float>(row) / kSkyRows;
    for (int c = 0; c <= kSkyCols; ++c) {
      const float x = -1.f + 2.f * static_cast<float>(c) / kSkyCols;
      const eng::Vec3 ray = f + rs * x + us * y;
      if (ray.y > kFieldFrom * ray.Length()) return false;
    }
    return true;
  };
  int first = 0;
  while (first < kSkyRows && fieldOnly(first) && fieldOnly(first + 1)) ++first;
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, first * kSkyCols * 6, (kSkyRows - first) * kSkyCols * 6);
  glBindVertexArray(0);
}

void SceneRenderer::DrawParticles(const SceneView& view, double time, const Frustum& frustum,
                                  const Mat4& viewProj, eng::Vec3 camRight, eng::Vec3 camUp,
                                  DrawStats& stats) {
  particleData_.clear();
  seenEffects_.clear();
  for (const auto& fx : view.effects) {
    const eng::ParticleSystem& ps = *fx.system;
    if (!ps.effect || !ps.isPlaying()) continue;
    // Index in the high half, gen in the low half, so an index used again with another gen gets a
    // clock of its own.
    const uint64_t key = (static_cast<uint64_t>(ps.id().index) << 32) | ps.id().gen;
    auto it = effectStart_.find(key);
    const double start = it != effectStart_.end() ? it->second : time;
    seenEffects_[key] = start;
    // Out of sight or lost in the fog: its clock still runs, nothing is drawn.
    if (!frustum.Sees(fx.xf.pos + eng::Vec3{0, 1, 0}, kEffectRadius)) continue;
    // The age is subtracted in double and narrowed afterwards, which keeps it fine-grained when
    // time is large.
    EmitEffect(*ps.effect, fx.xf.pos, ps.startColor, static_cast<float>(time - start),
               static_cast<float>(time), particleData_);
  }
  // Swapped before the early return, so clocks carry on even when nothing is visible.
  effectStart_.swap(seenEffects_);  // an effect that stopped starts afresh next time
  if (particleData_.empty()) return;
  // A particle is 9 floats: position, half size, four of colour and the shape. Ten of them fill 90
  // floats and become 60 vertices, or 600 floats.
  const size_t n = particleData_.size() / 9;
  particleVerts_.resize(n * 6 * kParticleVertexFloats);
  float* v = particleVerts_.data();
  static const float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (size_t i = 0; i < n; ++i) {
    const float* p = &particleData_[i * 9];
    for (const auto& c : kCorners) {
      const eng::Vec3 w = eng::Vec3{p[0], p[1], p[2]} + (camRight * c[0] + camUp * c[1]) * p[3];
      const float vert[kParticleVertexFloats] = {w.x,  w.y,  w.z,  c[0], c[1],
                                                 p[4], p[5], p[6], p[7], p[8]};
      std::memcpy(v, vert, sizeof vert);
      v += kParticleVertexFloats;
    }
  }
  const size_t bytes = particleVerts_.size() * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  if (bytes > particleCapacity_) particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVerts_.data());
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(pViewProj_, 1, GL_FALSE, viewProj.m);
  glBindVertexArray(particleVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n * 6));
  glBindVertexArray(0);
  ++stats.drawCalls;
  stats.particles = static_cast<int>(n);
}

}  // namespace sdlgl
