// Obstacle templates, on the obstacle layer, with trigger volumes the size of what
// the player sees.
#include <memory>

#include "content/art/library.h"
#include "content/art/shadow.h"
#include "content/track/track_templates.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/anim_names.h"
#include "game/core/asset_names.h"

namespace content::track {

namespace {

// Flies until hit, then plays its end once.
std::shared_ptr<const eng::AnimatorController> ProjectileController() {
  static const auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Projectile";
    c->states = {{game::anim::bird::kFly, 0.5f, true}, {game::anim::bird::kDie, 0.4f, false}};
    c->params = {{eng::AnimParam::Type::Trigger, game::anim::bird::kDeathTrigger, false}};
    c->transitions = {{game::anim::bird::kFly,
                       game::anim::bird::kDie,
                       {{eng::AnimCondition::Mode::If, game::anim::bird::kDeathTrigger}},
                       std::nullopt}};
    c->defaultState = game::anim::bird::kFly;
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

eng::ObjectRef Root(const char* name) {
  eng::ObjectRef o = eng::Eng().NewPrototype(name);
  o->layer = kObstacleLayer;
  return o;
}

void Visual(eng::ObjectRef root, const char* mesh) {
  eng::ObjectRef v = eng::Eng().NewPrototype("Visual", root);
  v->layer = kObstacleLayer;
  v->AddComponent<eng::Renderer>().mesh = art::GetMesh(mesh);
}

void Trigger(eng::ObjectRef o, eng::Vec3 center, eng::Vec3 size) {
  auto& box = o->AddComponent<eng::BoxCollider>();
  box.isTrigger = true;
  box.center = center;
  box.size = size;
}

// The obstacle's own emitter for its impact sound.
void ImpactSound(eng::ObjectRef o, game::Obstacle& kind) {
  o->AddComponent<eng::AudioSource>();
  kind.impactedSound = sounds::GetClip(game::clips::kHit);
}

template <class Kind>
eng::Ref<game::Obstacle> Projectile(const char* name, const char* mesh, float y, eng::Vec3 size) {
  eng::ObjectRef root = Root(name);
  Visual(root, mesh);
  root->GetChild(0)->SetLocalPosition({0, y, 0});
  art::AddShadow(root, {}, {0.55f, 0.8f}, true);
  Trigger(root, {0, y, 0}, size);
  auto& anim = root->AddComponent<eng::Animator>();
  anim.controller = ProjectileController();
  auto& kind = root->AddComponent<Kind>();
  kind.animator = eng::Ref<eng::Animator>(&anim);
  ImpactSound(root, kind);
  return eng::Ref<game::Obstacle>(&kind);
}

}  // namespace

// One lane, 1.3 x 1.2 x 0.4. The thin solid plates at its sides bump back a hero who
// changes lane into it; they stay 0.35 clear of a hero standing in the next lane
// (centre 1.5 away, radius 0.45).
eng::Ref<game::Obstacle> BuildBarricade() {
  eng::ObjectRef root = Root("Barricade");
  Visual(root, "barricade");
  art::AddShadow(root, {}, {1.6f, 0.6f}, true);
  Trigger(root, {0, 0.6f, 0}, {1.3f, 1.2f, 0.4f});
  for (float side : {-1.f, 1.f}) {
    eng::ObjectRef plate = eng::Eng().NewPrototype(side < 0 ? "SidePlateL" : "SidePlateR", root);
    plate->layer = kObstacleLayer;
    plate->SetLocalPosition({side * 0.65f, 0, 0});
    auto& box = plate->AddComponent<eng::BoxCollider>();
    box.center = {0, 0.6f, 0};
    box.size = {0.1f, 1.2f, 0.4f};
  }
  auto& kind = root->AddComponent<game::SimpleBarricade>();
  ImpactSound(root, kind);
  return eng::Ref<game::Obstacle>(&kind);
}

// Every lane, 0.7 tall: a jump clears it, a standing or sliding hero does not.
eng::Ref<game::Obstacle> BuildLowWall() {
  eng::ObjectRef root = Root("LowWall");
  Visual(root, "low_wall");
  art::AddShadow(root, {}, {5.0f, 0.9f}, true);
  Trigger(root, {0, 0.35f, 0}, {4.6f, 0.7f, 0.4f});
  auto& kind = root->AddComponent<game::AllLaneObstacle>();
  ImpactSound(root, kind);
  return eng::Ref<game::Obstacle>(&kind);
}

// Every lane, a bar from y 1.4 to 2.6: a standing hero (top 1.8) hits it, a sliding
// one (top about 0.45) passes under. Its posts stand outside the lanes and need no
// volume.
eng::Ref<game::Obstacle> BuildHighGate() {
  eng::ObjectRef root = Root("HighGate");
  Visual(root, "high_gate");
  // The bar's shadow falls across the lanes, the posts' at their feet.
  art::AddShadow(root, {}, {4.8f, 0.6f}, true);
  Trigger(root, {0, 2.0f, 0}, {4.6f, 1.2f, 0.4f});
  auto& kind = root->AddComponent<game::AllLaneObstacle>();
  ImpactSound(root, kind);
  return eng::Ref<game::Obstacle>(&kind);
}

std::vector<eng::Ref<game::Obstacle>> BuildObstacles() {
  return {
      BuildBarricade(),
      BuildLowWall(),
      // Low flier, y 0.3 to 0.9: jump over it; standing or sliding, it hits.
      Projectile<game::Missile>("Missile", "missile", 0.6f, {0.6f, 0.6f, 1.0f}),
      BuildHighGate(),
      // Head-high, y 0.75 to 1.25: slide under it; standing, it hits.
      Projectile<game::Bullet>("Bullet", "bullet", 1.0f, {0.5f, 0.5f, 0.8f}),
  };
}

}  // namespace content::track
