#include "content/hero_content.h"

#include <memory>

#include "content/art/library.h"
#include "content/art/shadow.h"
#include "content/hero/camera_cues.h"
#include "content/hero/hero_animator_feed.h"
#include "content/hero/hero_clips.h"
#include "content/hud/run_feedback_content.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/asset_names.h"
#include "game/core/mixer_names.h"
#include "game/core/player_data.h"
#include "game/core/tags.h"
#include "game/player/camera_follow.h"
#include "game/player/player_move.h"

namespace content {

namespace {

constexpr float kHeroScale = 0.3f;

eng::Ref<eng::ParticleSystem> Effect(eng::ObjectRef hero, const char* name, const char* effect,
                                     eng::Color color, bool loop, float duration, float y) {
  eng::ObjectRef o = eng::Eng().NewObject(name, hero);
  o->SetLocalPosition({0.f, y / kHeroScale, 0.f});
  auto& ps = o->AddComponent<eng::ParticleSystem>();
  ps.effect = art::GetEffect(effect);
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
  hero->tag = game::tags::kPlayer;
  hero->SetLocalPosition({0, 0, 0});
  hero->SetLocalScale({kHeroScale, kHeroScale, kHeroScale});

  // World capsule from y 0 to 1.8, radius 0.45. Sliding (radius 2, centre -1.5 local)
  // tops out at about 0.45: under the high gate's bar at 1.4.
  auto& cc = hero->AddComponent<eng::CharacterController>();
  cc.radius = 1.5f;
  cc.height = 6.f;
  cc.center = {0.f, 3.f, 0.f};

  auto& anim = hero->AddComponent<eng::Animator>();
  anim.controller = HeroController();
  anim.poseBlend = 0.1f;
  auto& audio = hero->AddComponent<eng::AudioSource>();
  audio.outputGroup = game::mixer::kEffectsGroup;
  audio.volume = RunEffectLevel(game::clips::kCoin);  // what it plays: the coins

  // Rigid parts under one visual object, posed by the animator's clips; the capsule
  // above is what collides, whatever pose is drawn.
  eng::ObjectRef visual = e.NewObject("BarongVisual", hero);
  visual->SetLocalScale({1.f / kHeroScale, 1.f / kHeroScale, 1.f / kHeroScale});
  // The Barong the player chose: the same parts and poses, in his own look.
  const bool ket = game::PlayerData::Character() == game::PlayerData::Hero::Ket;
  art::BuildParts(visual, ket ? art::BarongKetRig() : art::BarongRig(), false);
  art::AddShadow(hero, {}, {1.1f, 1.8f}, false, true);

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
  // Under the shell, so it comes and goes with the shield: stars round his feet.
  Effect(move.shieldParticle->gameObject(), "ShieldRing", "shield_ring", eng::Color(1, 1, 1, 1),
         true, 1.f, -0.8f);
  move.stunnedParticle =
      Effect(hero, "StunnedParticle", "stars", eng::Color::RGBA8(255, 240, 160), true, 1.f, 1.95f);
  move.coinPickupSound = sounds::GetClip(game::clips::kCoin);
  return hero;
}

eng::ObjectRef BuildCamera(eng::ObjectRef hero) {
  auto& e = eng::Eng();
  eng::ObjectRef cam = e.NewObject("Main Camera");
  // High and well behind, looking down the street: the hero takes about a sixth of a
  // 9:16 screen in its lower middle and the two seconds of road ahead of him (some 26
  // units) fill the middle third. The width is what stays: the three lanes and the
  // kerbs show at his feet, the roadside from a few steps on, and a taller phone sees
  // more of the road and sky instead of less of the lanes.
  constexpr float kHeight = 5.f, kBack = -7.f, kPitch = 20.f;
  cam->SetLocalPosition({0.f, kHeight, kBack});
  cam->SetLocalEulerAngles({kPitch, 0.f, 0.f});
  auto& camera = cam->AddComponent<eng::Camera>();
  camera.horizontalFieldOfView = 42.f;
  camera.farClipPlane = 160.f;
  camera.clearColor = eng::Color::RGBA8(247, 205, 150);  // late-afternoon haze
  auto& follow = cam->AddComponent<game::CameraFollow>();
  follow.target = hero;
  follow.angle = kPitch;
  follow.distance = kBack;
  follow.height = kHeight;
  cam->AddComponent<CameraCues>();
  return cam;
}

}  // namespace content
