#pragma once
// Draws the scene graph: every active Renderer (meshes shared by several objects go in
// one instanced draw), the particle effects, and the sky, lit by a warm sun with soft fog.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/mat.h"

namespace sdlgl {

struct WorldXf {
  eng::Vec3 pos;
  eng::Quat rot;
  eng::Vec3 scale = eng::Vec3::One();
};

// What one walk of the scene graph found, in scene order.
struct SceneView {
  struct Item {
    const eng::Renderer* renderer;
    WorldXf xf;
    uint32_t objectIndex;
  };
  struct Effect {
    const eng::ParticleSystem* system;
    WorldXf xf;
  };
  std::vector<Item> renderers;
  std::vector<Effect> effects;
  const eng::Camera* camera = nullptr;  // Camera::main, else the first one found
  WorldXf cameraXf;
};

// Walks the active objects (scene first, then persistent ones).
void CollectScene(const eng::Engine& e, SceneView& out);

// What the camera can see: inside the view volume, nearer than where the fog hides
// everything, and big enough on screen to cover a pixel.
struct Frustum {
  float planes[6][4];  // left, right, bottom, top, near, far; normals point inside
  eng::Vec3 eye;
  float fogHidden = 0;      // beyond it the fog leaves under half a level of colour
  float pixelsPerUnit = 0;  // screen pixels a unit spans one unit in front of the eye
  Frustum(const Mat4& viewProj, eng::Vec3 eye, float fogHidden, float tanHalfFov, int height);
  bool Sees(eng::Vec3 centre, float radius) const;
};

struct DrawStats {
  int drawCalls = 0;
  int instances = 0;
  int particles = 0;
  long long triangles = 0;
  // Each instanced draw: what it drew, for finding where the triangles go.
  struct MeshDraw {
    const eng::Mesh* mesh;
    int instances;
    long long triangles;
  };
  std::vector<MeshDraw> meshes;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init();
  // Draws into the bound framebuffer, viewport already set to width x height pixels.
  void Draw(const SceneView& view, int width, int height, double time, DrawStats& stats);

  // Triangles between flushes to the driver's rasteriser (0: none in the frame). A
  // browser's GPU process gains nothing from them.
#ifdef __EMSCRIPTEN__
  long long flushTriangles = 0;
#else
  long long flushTriangles = 6000;
#endif

 private:
  struct GpuMesh {
    eng::MeshRef keep;  // the mesh stays alive as long as its buffers
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    eng::Vec3 centre;  // bounding sphere, mesh space
    float radius = 0;
  };
  struct Batch {
    const GpuMesh* mesh = nullptr;
    std::vector<float> data;  // 16 floats an instance: three matrix rows and a colour
    std::vector<std::pair<float, uint32_t>> order;  // distance, instance
    std::vector<float> sorted;
    float first = 0;  // distance of the instance drawn first
  };
  const GpuMesh* Upload(const eng::MeshRef& mesh);
  enum class Order { NearFirst, FarFirst };
  void DrawBatches(std::unordered_map<const eng::Mesh*, Batch>& batches, Order order,
                   DrawStats& stats);
  void DrawParticles(const SceneView& view, double time, const Frustum& frustum,
                     const Mat4& viewProj, eng::Vec3 camRight, eng::Vec3 camUp, DrawStats& stats);
  void DrawSky(eng::Vec3 r, eng::Vec3 u, eng::Vec3 f, float tanHalf, float aspect);

  struct MeshShader {
    GLuint program = 0;
    GLint viewProj = -1, camPos = -1, lightDir = -1, fog = -1, fogColor = -1;
  };
  MeshShader opaqueShader_, blendedShader_;
  GLuint particleProgram_ = 0, skyProgram_ = 0;
  GLint pViewProj_ = -1;
  GLint sRight_ = -1, sUp_ = -1, sFwd_ = -1;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  size_t particleCapacity_ = 0;
  GLuint skyVao_ = 0, skyVbo_ = 0;
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  std::unordered_map<const eng::Mesh*, Batch> opaque_, blended_;
  std::vector<float> particleData_, particleVerts_;
  // When each effect was seen to start, so a burst plays from its beginning.
  std::unordered_map<uint64_t, double> effectStart_, seenEffects_;
  std::vector<Batch*> drawOrder_;
  std::vector<float> upload_;  // the instances of every batch drawn, in order
  long long sinceFlush_ = 0;
};

}  // namespace sdlgl
