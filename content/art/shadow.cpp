#include "content/art/shadow.h"

#include <algorithm>

#include "content/art/library.h"
#include "engine/render/render.h"

namespace content::art {

namespace {

// Just above the road and its lane lines, under the kerbs: the kerbs hide it there.
constexpr float kLift = 0.025f;
constexpr float kAlpha = 0.55f;

}  // namespace

void GroundShadow::Start() {
  restScale_ = object().localScale();
  if (auto r = GetComponent<eng::Renderer>()) restAlpha_ = r->material.color.a;
}

void GroundShadow::LateUpdate() {
  eng::Object& self = object();
  const eng::ObjectRef parent = self.parent();
  if (!parent) return;
  const eng::Vec3 over = parent->position();
  self.SetPosition({over.x, groundY + kLift, over.z});
  // Up to half its size and a third of its darkness four units up.
  const float height = std::max(over.y - groundY, 0.f);
  const float k = std::clamp(1.f - height * 0.125f, 0.5f, 1.f);
  self.SetLocalScale(restScale_ * k);
  if (auto r = GetComponent<eng::Renderer>())
    r->material.color.a = restAlpha_ * std::clamp(1.f - height * 0.17f, 0.33f, 1.f);
}

eng::ObjectRef AddShadow(eng::ObjectRef parent, eng::Vec3 local, eng::Vec2 size, bool prototype,
                         bool followGround) {
  auto& e = eng::Eng();
  eng::ObjectRef s = prototype ? e.NewPrototype("Shadow", parent) : e.NewObject("Shadow", parent);
  s->SetLocalPosition({local.x, local.y + kLift, local.z});
  // The mesh is one unit across; the parent's own scale is undone.
  const eng::Vec3 ps = parent->localScale();
  auto inv = [](float v) { return v != 0.f ? 1.f / v : 1.f; };
  s->SetLocalScale({size.x * inv(ps.x), 1.f, size.y * inv(ps.z)});
  auto& r = s->AddComponent<eng::Renderer>();
  r.mesh = GetMesh("blob_shadow");
  r.material.color = {1, 1, 1, kAlpha};
  if (followGround) s->AddComponent<GroundShadow>();
  return s;
}

}  // namespace content::art
