#pragma once
// What every stretch of street is made of: road and verge, and the props along it.
#include <vector>

#include "engine/core/engine.h"

namespace content::track {

struct Prop {
  const char* mesh;
  float x, z;
  float turnY = 0;  // degrees
};

// Penjor line the road like a guard of honour: one each side every `every` units.
void PenjorRow(std::vector<Prop>& props, float fromZ, float toZ, float every = 4.5f);
// The two halves of a candi bentar, facing each other across the road, with women of
// the village bringing offerings beside it.
void SplitGate(std::vector<Prop>& props, float z);
// Umbul-umbul flags on the verge, a pair every `every` units, their banners towards
// the road.
void FlagRow(std::vector<Prop>& props, float fromZ, float toZ, float every = 9.f);
// A gebogan beside a shrine standing at (x, z) at the roadside.
void Gebogan(std::vector<Prop>& props, float shrineX, float z);

// A child template node at a local position.
eng::ObjectRef Node(const char* name, eng::ObjectRef parent, eng::Vec3 local);
// Road and verge from local z 0 to length.
void Street(eng::ObjectRef parent, float length);
// The props under a "Decor" node.
void Decorate(eng::ObjectRef parent, const std::vector<Prop>& props);

}  // namespace content::track
