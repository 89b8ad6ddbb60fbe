/*
 * Turns a flat list of rig parts into a tree of objects under one visual, each with a renderer,
 * and returns the renderers in the order of the list.
 */
#include <string>
#include <utility>
#include <vector>

#include "content/art/library.h"

namespace content::art {

std::vector<eng::Ref<eng::Renderer>> BuildParts(eng::ObjectRef visual,
                                                const std::vector<RigPart>& rig, bool prototype) {
  auto& e = eng::Eng();
  std::vector<std::pair<std::string, eng::ObjectRef>> made;
  std::vector<eng::Ref<eng::Renderer>> out;
  for (const RigPart& p : rig) {
    eng::ObjectRef parent = visual;
    // Only parts already made are found, so a parent must precede its children; an unknown name
    // leaves the part directly under visual. With duplicate names the latest wins.
    for (auto& [name, o] : made)
      if (name == p.parent) parent = o;
    eng::ObjectRef part = prototype ? e.NewPrototype(p.name, parent) : e.NewObject(p.name, parent);
    part->SetLocalPosition(p.joint);
    auto& r = part->AddComponent<eng::Renderer>();
    r.mesh = GetMesh(p.mesh);
    out.emplace_back(&r);
    made.emplace_back(p.name, part);
  }
  return out;
}

}  // namespace content::art
