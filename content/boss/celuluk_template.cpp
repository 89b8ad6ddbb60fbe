// The Celuluk's template: a demon built from parts, his entrance and his model's moods,
// the fire and the bamboo he throws, and his words.
#include <memory>

#include "content/art/celuluk_meshes.h"
#include "content/art/library.h"
#include "content/art/shadow.h"
#include "content/boss/boss_templates.h"
#include "content/boss/celuluk_clips.h"
#include "content/boss/celuluk_texts.h"
#include "content/track/track_templates.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/boss/celuluk.h"
#include "game/core/anim_names.h"
#include "game/core/tags.h"

namespace content::boss {

namespace {

using eng::ObjectRef;
using eng::Vec3;
using P = art::CelulukPivots;
using Mode = eng::AnimCondition::Mode;

// About two seconds of arrival; the fight waits for it to finish and then for good,
// since the fight switches this controller off and it keeps reporting the finished state.
std::shared_ptr<const eng::AnimatorController> EntranceController() {
  static const auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "CelulukEntrance";
    constexpr float kLength = 2.f;
    c->states = {{game::Celuluk::kEntranceState, kLength, false, EntranceClip(kLength)}};
    c->defaultState = game::Celuluk::kEntranceState;
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

// Fighting stance, gloating while he talks ("idle"), a flinch per hit, and his fall.
// The fall is entered from each mood rather than from any state, so the "die" trigger
// the boss sets on every frame of his death never restarts it.
std::shared_ptr<const eng::AnimatorController> ModelController() {
  static const auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Celuluk";
    c->states = ModelStates();
    c->params = {{eng::AnimParam::Type::Bool, game::anim::celuluk::kIdleParam, false},
                 {eng::AnimParam::Type::Trigger, game::anim::celuluk::kHitTrigger, false},
                 {eng::AnimParam::Type::Trigger, game::anim::celuluk::kDieTrigger, false}};
    c->transitions = {
        {game::anim::celuluk::kFight,
         game::anim::celuluk::kDie,
         {{Mode::If, game::anim::celuluk::kDieTrigger}},
         std::nullopt},
        {game::anim::celuluk::kIdle,
         game::anim::celuluk::kDie,
         {{Mode::If, game::anim::celuluk::kDieTrigger}},
         std::nullopt},
        {game::anim::celuluk::kHit,
         game::anim::celuluk::kDie,
         {{Mode::If, game::anim::celuluk::kDieTrigger}},
         std::nullopt},
        {game::anim::celuluk::kFight,
         game::anim::celuluk::kHit,
         {{Mode::If, game::anim::celuluk::kHitTrigger}},
         std::nullopt},
        {game::anim::celuluk::kIdle,
         game::anim::celuluk::kHit,
         {{Mode::If, game::anim::celuluk::kHitTrigger}},
         std::nullopt},
        {game::anim::celuluk::kHit, game::anim::celuluk::kFight, {}, 1.f},
        {game::anim::celuluk::kFight,
         game::anim::celuluk::kIdle,
         {{Mode::If, game::anim::celuluk::kIdleParam}},
         std::nullopt},
        {game::anim::celuluk::kIdle,
         game::anim::celuluk::kFight,
         {{Mode::IfNot, game::anim::celuluk::kIdleParam}},
         std::nullopt},
    };
    c->defaultState = game::anim::celuluk::kFight;
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

ObjectRef Node(const char* name, ObjectRef parent, Vec3 local, int layer = 0) {
  ObjectRef n = eng::Eng().NewPrototype(name, parent);
  n->SetLocalPosition(local);
  n->layer = layer;
  return n;
}

ObjectRef Drawn(const char* name, ObjectRef parent, Vec3 local, const char* mesh, int layer = 0) {
  ObjectRef n = Node(name, parent, local, layer);
  n->AddComponent<eng::Renderer>().mesh = art::GetMesh(mesh);
  return n;
}

// Knee-high, so it can be jumped as well as dodged; its origin on the road, since it
// is put back on the road (y 0) after each pass.
ObjectRef Fire() {
  constexpr float kHeight = 0.45f;
  ObjectRef root = eng::Eng().NewPrototype("CelulukFire");
  root->layer = track::kObstacleLayer;
  Drawn("Visual", root, {0, kHeight, 0}, "celuluk_fire", track::kObstacleLayer);
  art::AddShadow(root, {}, {0.5f, 0.5f}, true);
  auto& s = root->AddComponent<eng::SphereCollider>();
  s.isTrigger = true;
  s.radius = 0.25f;
  s.center = {0, kHeight, 0};
  return root;
}

// Across every lane, low: whichever of its three placements (0.7 above the bamboo
// root, this template's own height, 0.4) it takes, it lies at y 0.4 with its pole
// from 0.13 to 0.37, under a jumping hero (he is above 0.4 for most of his jump).
ObjectRef Bambu() {
  ObjectRef root = eng::Eng().NewPrototype("Bambu");
  root->layer = track::kObstacleLayer;
  root->SetPosition({0, 0.4f, 0});
  Drawn("Visual", root, {0, -0.15f, 0}, "bambu", track::kObstacleLayer);
  art::AddShadow(root, {0, -0.4f, 0}, {4.8f, 0.35f}, true);
  auto& box = root->AddComponent<eng::BoxCollider>();
  box.isTrigger = true;
  box.center = {0, -0.15f, 0};
  box.size = {4.6f, 0.24f, 0.24f};
  return root;
}

}  // namespace

eng::ObjectRef BuildCelulukTemplate() {
  auto& e = eng::Eng();
  ObjectRef boss = e.NewPrototype("Celuluk");
  boss->tag = game::tags::kEnemy;  // the conversation's "next" finds him by it
  boss->SetPosition({0, 0, 40});
  boss->AddComponent<eng::Animator>().controller = EntranceController();

  // Entrance -> Model -> parts: the entrance moves the whole figure, the model's
  // moods move the parts, and the fight moves the root; none writes another's node.
  ObjectRef entrance = Node("Entrance", boss, {});
  ObjectRef model = Node("Model", entrance, {});
  art::AddShadow(entrance, {}, {1.8f, 1.3f}, true, true);
  model->SetLocalRotation(eng::Quat::Euler(0, 180, 0));  // his face towards the hero
  auto& modelAnim = model->AddComponent<eng::Animator>();
  modelAnim.controller = ModelController();
  Drawn("Legs", model, {}, "celuluk_legs");
  ObjectRef torso = Drawn("Torso", model, P::kTorso, "celuluk_torso");
  Drawn("Head", torso, P::kHead - P::kTorso, "celuluk_head");
  Drawn("ArmL", torso, P::kShoulderL - P::kTorso, "celuluk_arm_l");
  Drawn("ArmR", torso, P::kShoulderR - P::kTorso, "celuluk_arm_r");

  // Launch points just in front of him, towards the hero.
  ObjectRef launch = Node("RootTransform", boss, {0, 0, -1.2f});
  ObjectRef bambuRoot = Node("RootBambu", boss, {0, -0.3f, -1.2f});

  // A column of motes around him while he cannot be hit.
  ObjectRef shield = Node("ParticleShieldCeluluk", boss, {});
  for (float y : {0.1f, 1.3f}) {
    auto& ps = Node("Shield", shield, {0, y, 0})->AddComponent<eng::ParticleSystem>();
    ps.effect = art::GetEffect("shield");
    ps.startColor = eng::Color::RGBA8(170, 110, 230, 170);
  }

  // His body touches the hero harmlessly (no obstacle layer), but a struck villager
  // knows him by his tag.
  auto& body = boss->AddComponent<eng::CapsuleCollider>();
  body.isTrigger = true;
  body.radius = 0.8f;
  body.height = 3.0f;
  body.center = {0, 1.5f, 0};
  boss->AddComponent<eng::Rigidbody>().isKinematic = true;

  auto& c = boss->AddComponent<game::Celuluk>();
  c.celulukAnimRoot = eng::Ref<eng::Animator>(&modelAnim);
  c.bullet = Fire();
  c.bambu = Bambu();
  c.rootTransform = launch;
  c.rootBambu = bambuRoot;
  c.particleShieldCeluluk = shield;
  c.percakapan.assign(kPercakapan.begin(), kPercakapan.end());
  return boss;
}

}  // namespace content::boss
