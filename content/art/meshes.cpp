#include <map>
#include <mutex>

#include "content/art/library.h"

namespace content::art {

// A unit cube with flat normals, the shape every mesh falls back to.
static eng::MeshRef MakeCube(const std::string& name) {
  auto m = std::make_shared<eng::Mesh>();
  m->name = name;
  const eng::Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& f : n) {
    eng::Vec3 u = std::fabs(f.y) > 0.5f ? eng::Vec3{1, 0, 0} : eng::Vec3{0, 1, 0};
    eng::Vec3 v = eng::Cross(f, u);
    uint32_t base = static_cast<uint32_t>(m->positions.size());
    for (int k = 0; k < 4; ++k) {
      float su = (k == 1 || k == 2) ? 0.5f : -0.5f, sv = (k >= 2) ? 0.5f : -0.5f;
      m->positions.push_back(f * 0.5f + u * su + v * sv);
      m->normals.push_back(f);
      m->colors.push_back({1, 1, 1, 1});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + i);
  }
  return m;
}

eng::MeshRef GetMesh(const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, eng::MeshRef> cache;
  std::lock_guard lock(mu);
  auto& slot = cache[name];
  if (!slot) slot = MakeCube(name);
  return slot;
}

}  // namespace content::art
