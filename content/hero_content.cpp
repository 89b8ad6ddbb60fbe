#include "content/hero_content.h"

#include <memory>

#include "content/art/library.h"
#include "content/hero/camera_cues.h"
#include "content/hero/hero_animator_feed.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/player/camera_follow.h"
#include "game/player/player_move.h"

namespace content {

namespace {

constexpr float kHeroScale = 0.3f;

// Run, jump, slide and die. "slide" leads into the slide once the hero is on the ground
// ("grounded" comes from HeroAnimatorFeed); the slide plays once, the hero lowers
// "slide" after that pass and the run takes over again. "jump" only picks the airborne
// pose, and a jump out of a slide stands the hero up. "die" wins from anywhere.
std::shared_ptr<const eng::AnimatorController> HeroController() {
  static const auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Barong";
    c->states = {
        {"Barong|Barong_Run", 0.6f, true},
        {"Barong|Barong_Jump", 0.6f, true},
        {"Barong|Barong_Slide", 0.8f, false},
        {"Barong|Barong_Die", 1.2f, false},
    };
    c->params = {
        {eng::AnimParam::Type::Bool, "jump", false},
        {eng::AnimParam::Type::Bool, "slide", false},
        {eng::AnimParam::Type::Trigger, "die", false},
        {eng::AnimParam::Type::Bool, "grounded", true},
    };
    using Mode = eng::AnimCondition::Mode;
    c->transitions = {
        {"", "Barong|Barong_Die", {{Mode::If, "die"}}, std::nullopt},
        {"Barong|Barong_Run",
         "Barong|Barong_Slide",
         {{Mode::If, "slide"}, {Mode::If, "grounded"}},
         std::nullopt},
        {"Barong|Barong_Jump",
         "Barong|Barong_Slide",
         {{Mode::If, "slide"}, {Mode::If, "grounded"}},
         std::nullopt},
        {"Barong|Barong_Slide", "Barong|Barong_Jump", {{Mode::If, "jump"}}, std::nullopt},
        {"Barong|Barong_Run", "Barong|Barong_Jump", {{Mode::If, "jump"}}, std::nullopt},
        {"Barong|Barong_Jump", "Barong|Barong_Run", {{Mode::IfNot, "jump"}}, std::nullopt},
        {"Barong|Barong_Slide", "Barong|Barong_Run", {{Mode::IfNot, "slide"}}, std::nullopt},
    };
    c->defaultState = "Barong|Barong_Run";
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

eng::Ref<eng::ParticleSystem> Effect(eng::ObjectRef hero, const char* name, const char* effect,
                                     eng::Color color, bool loop, float duration, float y) {
  eng::ObjectRef o = eng::Eng().NewObject(name, hero);
  o->SetLocalPosition({0.f, y / kHeroScale, 0.f});
  auto& ps = o->AddComponent<eng::ParticleSystem>();
  ps.effect = effect;
  ps.startColor = color;
  ps.loop = loop;
  ps.duration = duration;
  ps.playOnAwake = loop;
  return eng::Ref<eng::ParticleSystem>(&ps);
}

}  // namespace

eng::ObjectRef BuildHero() {
  auto& e = eng::Eng();
  eng::ObjectRef hero = e.NewObject("Barong");
  hero->tag = "Player";
  hero->SetLocalPosition({0, 0, 0});
  hero->SetLocalScale({kHeroScale, kHeroScale, kHeroScale});

  // World capsule from y 0 to 1.8, radius 0.45. Sliding (radius 2, centre -1.5 local)
  // tops out at about 0.45: under the high gate's bar at 1.4.
  auto& cc = hero->AddComponent<eng::CharacterController>();
  cc.radius = 1.5f;
  cc.height = 6.f;
  cc.center = {0.f, 3.f, 0.f};

  hero->AddComponent<eng::Animator>().controller = HeroController();
  auto& audio = hero->AddComponent<eng::AudioSource>();
  audio.outputGroup = "SFX";

  eng::ObjectRef visual = e.NewObject("BarongVisual", hero);
  visual->SetLocalScale({1.f / kHeroScale, 1.f / kHeroScale, 1.f / kHeroScale});
  visual->AddComponent<eng::Renderer>().mesh = art::GetMesh("barong");

  auto& move = hero->AddComponent<game::PlayerMove>();
  hero->AddComponent<HeroAnimatorFeed>();  // after the hero's move, before the animator advances
  // 26.7 and 8: 0.6 s in the air, peak 1.2 - over the low wall (0.7) with room.
  move.gravity = 26.7f;
  move.jumpValue = 8.f;
  move.keyInput = true;
  move.touchInput = true;
  move.pickupEffect =
      Effect(hero, "PickupEffect", "sparks", eng::Color::RGBA8(255, 214, 90), false, 0.4f, 0.9f);
  move.shieldParticle = Effect(hero, "ShieldParticle", "shield",
                               eng::Color::RGBA8(170, 209, 108, 160), true, 1.f, 0.9f);
  move.stunnedParticle =
      Effect(hero, "StunnedParticle", "stars", eng::Color::RGBA8(255, 240, 160), true, 1.f, 1.95f);
  move.coinPickupSound = sounds::GetClip("coin");
  return hero;
}

eng::ObjectRef BuildCamera(eng::ObjectRef hero) {
  auto& e = eng::Eng();
  eng::ObjectRef cam = e.NewObject("Main Camera");
  // Higher and further back than the follow defaults, so the hero fills less of the
  // screen and the road ahead of him (what he must dodge) stays in view.
  cam->SetLocalPosition({0.f, 3.2f, -5.2f});
  cam->SetLocalEulerAngles({18.f, 0.f, 0.f});
  auto& camera = cam->AddComponent<eng::Camera>();
  camera.fieldOfView = 60.f;
  camera.farClipPlane = 160.f;
  camera.clearColor = eng::Color::RGBA8(247, 205, 150);  // late-afternoon haze
  auto& follow = cam->AddComponent<game::CameraFollow>();
  follow.target = hero;
  follow.angle = 18.f;
  follow.distance = -5.2f;
  follow.height = 3.2f;
  cam->AddComponent<CameraCues>();
  return cam;
}

}  // namespace content
