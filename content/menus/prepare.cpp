#include "content/menus/prepare.h"

#include <string>

#include "content/art/library.h"

namespace content {

std::vector<std::function<void()>> PrepareSteps(const SceneAssets& a) {
  std::vector<std::function<void()>> steps;
  for (const char* m : a.meshes) steps.push_back([name = std::string(m)] { art::GetMesh(name); });
  for (const char* s : a.sprites)
    steps.push_back([name = std::string(s)] { art::GetSprite(name); });
  for (const char* c : a.sounds)
    steps.push_back([name = std::string(c)] { sounds::GetClip(name); });
  return steps;
}

}  // namespace content
