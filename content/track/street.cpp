#include "content/track/street.h"

#include "content/art/library.h"
#include "content/track/track_templates.h"
#include "engine/render/render.h"

#include <algorithm>
#include <cmath>

namespace content::track {

// The end counts too: 4 to 222 every 9 gives 25 pairs, the last at 220. The step must be positive,
// or z never passes toZ.
void PenjorRow(std::vector<Prop>& props, float fromZ, float toZ, float every) {
  for (float z = fromZ; z <= toZ; z += every) {
    props.push_back({"penjor", -2.9f, z, 0});
    props.push_back({"penjor", 2.9f, z, 180});
  }
}

void SplitGate(std::vector<Prop>& props, float z) {
  props.push_back({"split_gate", -3.4f, z, 0});
  props.push_back({"split_gate", 3.4f, z, 180});
  // Beyond the gate's outer side, clear of the street, turned half to the hero.
  props.push_back({"festive_woman", -4.9f, z + 2.2f, 150});
  props.push_back({"festive_woman", 4.7f, z - 1.8f, 200});
}

void FlagRow(std::vector<Prop>& props, float fromZ, float toZ, float every) {
  for (float z = fromZ; z <= toZ; z += every) {
    props.push_back({"umbul_umbul", -3.9f, z, 0});
    props.push_back({"umbul_umbul", 3.9f, z + every * 0.5f, 180});
  }
}

void Gebogan(std::vector<Prop>& props, float shrineX, float z) {
  const float side = shrineX < 0 ? 1.f : -1.f;  // on the street's side of it
  props.push_back({"gebogan", shrineX + side * 1.05f, z + 0.6f, 0});
  props.push_back({"gebogan", shrineX + side * 1.0f, z - 0.5f, 40});
}

eng::ObjectRef Node(const char* name, eng::ObjectRef parent, eng::Vec3 local) {
  eng::ObjectRef n = eng::Eng().NewPrototype(name, parent);
  n->SetLocalPosition(local);
  return n;
}

void Street(eng::ObjectRef parent, float length) {
  // Laid in pieces about a chunk long: the fog is worked out at a mesh's corners, so one
  // road stretched down the whole arena took the fog of its far ends all along, and the
  // street at the hero's feet went the colour of the haze.
  const int pieces = std::max(1, static_cast<int>(std::lround(length / kChunkSize)));
  const float piece = length / static_cast<float>(pieces);
  const float stretch = piece / static_cast<float>(kChunkSize);
  for (int i = 0; i < pieces; ++i) {
    const float z = piece * static_cast<float>(i);
    eng::ObjectRef ground = Node("Ground", parent, {0, -0.02f, z});
    ground->SetLocalScale({1, 1, stretch});
    ground->AddComponent<eng::Renderer>().mesh = art::GetMesh("ground");
    eng::ObjectRef road = Node("Road", parent, {0, 0, z});
    road->SetLocalScale({1, 1, stretch});
    road->AddComponent<eng::Renderer>().mesh = art::GetMesh("road");
  }
}

void Decorate(eng::ObjectRef parent, const std::vector<Prop>& props) {
  eng::ObjectRef decor = Node("Decor", parent, {});
  for (const Prop& p : props) {
    eng::ObjectRef o = Node(p.mesh, decor, {p.x, 0, p.z});
    o->SetLocalRotation(eng::Quat::Euler(0, p.turnY, 0));
    o->AddComponent<eng::Renderer>().mesh = art::GetMesh(p.mesh);
  }
}

}  // namespace content::track
