#include "content/menus/prepare.h"

#include <string>

#include "content/art/library.h"

namespace content {

std::vector<eng::PrepareStep> PrepareSteps(const SceneAssets& a) {
  std::vector<eng::PrepareStep> steps;
  // Meshes are made here: the simulator reads their bounds, and drawing needs them at once.
  for (const char* m : a.meshes)
    steps.emplace_back([name = std::string(m)] { art::GetMesh(name); });
  for (const char* s : a.sprites)
    steps.emplace_back([name = std::string(s)] { art::GetSprite(name); },
                       [name = std::string(s)] { art::GetSprite(name)->Wait(); });
  // A piece of music waits only for its first phrase: the rest is made as it plays, far
  // sooner than it is heard.
  for (const char* c : a.sounds)
    steps.emplace_back([name = std::string(c)] { sounds::GetClip(name); },
                       [name = std::string(c)] {
                         eng::ClipRef clip = sounds::GetClip(name);
                         if (clip->parts.empty())
                           clip->Wait();
                         else
                           clip->parts.front()->Wait();
                       });
  return steps;
}

}  // namespace content
