// Villagers ("warga"): the ones the hero saves along the track, and the village's
// residents that the demon strikes as he comes.
#include <memory>
#include <utility>
#include <vector>

#include "content/art/library.h"
#include "content/art/shadow.h"
#include "content/track/track_templates.h"
#include "content/track/villager_tint.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/anim_names.h"
#include "game/track/people.h"

namespace content::track {

namespace {

using eng::ClipProperty;

constexpr const char* kLower = "Visual/Lower";
constexpr const char* kUpper = "Visual/Lower/Upper";
constexpr const char* kArmLeft = "Visual/Lower/Upper/ArmLeft";
constexpr const char* kArmRight = "Visual/Lower/Upper/ArmRight";

// Struck: bent over, arms dangling, a slow shiver.
eng::AnimClipRef StruckClip() {
  auto c = eng::AnimationClip::New(game::anim::villager::kStruck, 1.2f, true);
  c->Curve(kUpper, ClipProperty::LocalEuler)
      .Keys({{0.f, {34, 0, -3}}, {0.6f, {40, 0, 3}}, {1.2f, {34, 0, -3}}});
  c->Curve(kArmLeft, ClipProperty::LocalEuler)
      .Keys({{0.f, {-30, 0, -4}}, {0.6f, {-36, 0, -2}}, {1.2f, {-30, 0, -4}}});
  c->Curve(kArmRight, ClipProperty::LocalEuler)
      .Keys({{0.f, {-30, 0, 4}}, {0.6f, {-36, 0, 2}}, {1.2f, {-30, 0, 4}}});
  c->Curve(kLower, ClipProperty::LocalPosition).Key(0.f, {0, -0.03f, 0});
  return c;
}

// Saved: upright, arms thrown up, two little hops a pass.
eng::AnimClipRef CheerClip() {
  auto c = eng::AnimationClip::New(game::anim::villager::kCheer, 0.6f, true);
  c->Curve(kUpper, ClipProperty::LocalEuler)
      .Keys({{0.f, {-4, 0, 0}},
             {0.15f, {-8, 0, 0}},
             {0.3f, {-4, 0, 0}},
             {0.45f, {-8, 0, 0}},
             {0.6f, {-4, 0, 0}}});
  c->Curve(kArmLeft, ClipProperty::LocalEuler)
      .Keys({{0.f, {-150, 0, -18}},
             {0.15f, {-172, 0, -30}},
             {0.3f, {-150, 0, -18}},
             {0.45f, {-172, 0, -30}},
             {0.6f, {-150, 0, -18}}});
  c->Curve(kArmRight, ClipProperty::LocalEuler)
      .Keys({{0.f, {-150, 0, 18}},
             {0.15f, {-172, 0, 30}},
             {0.3f, {-150, 0, 18}},
             {0.45f, {-172, 0, 30}},
             {0.6f, {-150, 0, 18}}});
  c->Curve(kLower, ClipProperty::LocalPosition)
      .Key(0.f, {0, 0, 0})
      .Key(0.15f, {0, 0.12f, 0})
      .Key(0.3f, {0, 0, 0})
      .Key(0.45f, {0, 0.12f, 0})
      .Key(0.6f, {0, 0, 0});
  return c;
}

// Cowering while struck, cheering while "happy".
std::shared_ptr<const eng::AnimatorController> WargaController() {
  static const auto controller = [] {
    using Mode = eng::AnimCondition::Mode;
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Warga";
    c->states = {{game::anim::villager::kStruck, 1.2f, true, StruckClip()},
                 {game::anim::villager::kCheer, 0.6f, true, CheerClip()}};
    c->params = {{eng::AnimParam::Type::Bool, "happy", false}};
    c->transitions = {
        {game::anim::villager::kStruck,
         game::anim::villager::kCheer,
         {{Mode::If, game::anim::villager::kHappyParam}},
         std::nullopt},
        {game::anim::villager::kCheer,
         game::anim::villager::kStruck,
         {{Mode::IfNot, game::anim::villager::kHappyParam}},
         std::nullopt},
    };
    c->defaultState = game::anim::villager::kStruck;
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

struct VillagerParts {
  eng::ObjectRef root;
  eng::Ref<eng::Renderer> body;
  eng::ObjectRef magic;
  eng::ObjectRef rescue;
};

// A villager about 1.7 tall (scaled by `size`), origin at the feet; the trigger is
// its body.
VillagerParts MakeVillager(bool inScene, const char* name, float size) {
  auto& e = eng::Eng();
  auto make = [&](const char* n, eng::ObjectRef parent) {
    return inScene ? e.NewObject(n, parent) : e.NewPrototype(n, parent);
  };
  VillagerParts v;
  v.root = make(name, {});
  eng::ObjectRef visual = make("Visual", v.root);
  visual->SetLocalScale({size, size, size});
  std::vector<eng::Ref<eng::Renderer>> parts =
      art::BuildParts(visual, art::VillagerRig(), !inScene);
  v.body = parts.front();  // the one the game colours; the others follow it
  art::AddShadow(v.root, {}, {0.75f * size, 0.6f * size}, !inScene);
  auto& tint = v.root->AddComponent<VillagerTint>();
  tint.source = v.body;
  tint.parts.assign(parts.begin() + 1, parts.end());

  auto& cap = v.root->AddComponent<eng::CapsuleCollider>();
  cap.isTrigger = true;
  cap.radius = 0.4f;
  cap.height = 1.7f * size;
  cap.center = {0, 0.85f * size, 0};
  auto& anim = v.root->AddComponent<eng::Animator>();
  anim.controller = WargaController();
  anim.poseBlend = 0.15f;

  auto effect = [&](const char* n, const char* kind, eng::Color c) {
    eng::ObjectRef o = make(n, v.root);
    o->SetLocalPosition({0, 1.0f * size, 0});
    auto& ps = o->AddComponent<eng::ParticleSystem>();
    ps.effect = art::GetEffect(kind);
    ps.startColor = c;
    return o;
  };
  v.magic = effect("Magic", "magic", eng::Color::RGBA8(120, 60, 170, 200));
  v.rescue = effect("Rescue", "rescue", eng::Color::RGBA8(255, 210, 90, 220));
  return v;
}

}  // namespace

// Three builds so a street does not look like one family of twins.
std::vector<eng::ObjectRef> BuildVillagers() {
  std::vector<eng::ObjectRef> out;
  const std::pair<const char*, float> kinds[] = {
      {"Warga_A", 1.0f}, {"Warga_B", 0.9f}, {"Warga_C", 1.08f}};
  for (auto [name, size] : kinds) out.push_back(BuildVillager(name, size));
  return out;
}

eng::ObjectRef BuildVillager(const char* name, float size) {
  VillagerParts v = MakeVillager(false, name, size);
  auto& p = v.root->AddComponent<game::People>();
  p.peopleRenderer = v.body;
  p.particlePeople_magic = v.magic;
  p.particlePeople_save = v.rescue;
  return v.root;
}

// A villager of the feast, cheering, until the demon touches it: then it is struck
// grey. Its trigger reaches `reach` units to each side of it, so a demon passing along
// the street brushes it.
eng::ObjectRef BuildVillageResident(const char* name, eng::Vec3 at, float turnY, float size,
                                    float reach) {
  VillagerParts v = MakeVillager(true, name, size);
  v.root->SetPosition(at);
  v.root->GetChild(0)->SetLocalRotation(eng::Quat::Euler(0, turnY, 0));
  if (reach > 0) {
    auto& box = v.root->AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.center = {0, 1.0f, 0};
    box.size = {2.f * reach, 2.0f, 1.0f};
  }
  v.rescue->SetActive(false);
  auto& w = v.root->AddComponent<game::WargaController>();
  w.peopleRenderer = v.body;
  w.particlePeople_magic = v.magic;
  return v.root;
}

}  // namespace content::track
