// The game's particle effects, described for the renderer.
#include <map>

#include "content/art/library.h"

namespace content::art {

namespace {

using eng::Color;
using eng::ParticleEffect;
using P = ParticleEffect::Pattern;

// A short fountain of hot embers from the point of contact.
ParticleEffect Sparks() {
  ParticleEffect fx;
  fx.name = "sparks";
  fx.pattern = P::Fountain;
  fx.count = 22;
  fx.offset = {0, 0.4f, 0};
  fx.seed = 8;
  fx.size = 0.14f;
  fx.endSize = 0.08f;
  fx.color = {1.f, 0.95f, 0.15f, 1.f};
  fx.endColor = {1.f, 0.55f, 0.15f, 0.f};
  fx.cyclesPerSecond = 1.6f;
  fx.stagger = 0.35f;
  fx.speedMin = 0.8f;
  fx.speedMax = 2.f;
  fx.upMin = 1.5f;
  fx.upMax = 3.5f;
  fx.flight = 0.6f;
  fx.gravity = 6.f;
  return fx;
}

// A shell of motes round the body, turning slowly, in the system's colour.
ParticleEffect Shield() {
  ParticleEffect fx;
  fx.name = "shield";
  fx.pattern = P::Shell;
  fx.count = 72;
  fx.offset = {0, 0.8f, 0};
  fx.size = fx.endSize = 0.2f;
  fx.color = {1, 1, 1, 0.85f};
  fx.endColor = {1, 1, 1, 0};
  fx.radius = 0.95f;
  fx.height = 1.f;
  fx.spin = 1.3f;
  fx.twinkle = 0.3f;
  fx.twinkleSpeed = 5.f;
  return fx;
}

// Stars circling his feet while a shield lasts: read at a glance, whatever its colour.
ParticleEffect ShieldRing() {
  ParticleEffect fx;
  fx.name = "shield_ring";
  fx.pattern = P::Ring;
  fx.shape = ParticleEffect::Shape::Star;
  fx.count = 14;
  fx.size = fx.endSize = 0.2f;
  fx.color = fx.endColor = {1.f, 0.96f, 0.75f, 0.95f};
  fx.radius = 0.85f;
  fx.spin = 2.4f;
  fx.bob = 0.05f;
  return fx;
}

// Dizzy stars circling above a stunned head.
ParticleEffect Stars() {
  ParticleEffect fx;
  fx.name = "stars";
  fx.pattern = P::Ring;
  fx.shape = ParticleEffect::Shape::Star;
  fx.count = 5;
  fx.offset = {0, 1.65f, 0};
  fx.size = fx.endSize = 0.17f;
  fx.color = fx.endColor = {1.f, 0.92f, 0.25f, 1.f};
  fx.radius = 0.45f;
  fx.spin = 4.f;
  fx.bob = 0.06f;
  return fx;
}

// The Celuluk's spell: violet and green motes spiralling up round the struck villager.
ParticleEffect Magic() {
  ParticleEffect fx;
  fx.name = "magic";
  fx.pattern = P::Rise;
  fx.count = 30;
  fx.seed = 1;
  fx.size = fx.endSize = 0.12f;
  fx.color = {0.62f, 0.22f, 0.95f, 0.85f};
  fx.endColor = {0.62f, 0.22f, 0.95f, 0.f};
  fx.otherColor = {0.35f, 0.9f, 0.55f, 0.85f};
  fx.otherEndColor = {0.35f, 0.9f, 0.55f, 0.f};
  fx.otherShare = 0.5f;
  fx.cyclesPerSecond = 0.7f;
  fx.fadeInAndOut = true;
  fx.radius = 0.45f;
  fx.radiusGrowth = -0.225f;
  fx.rise = 2.f;
  fx.twist = 7.f;
  return fx;
}

// A villager freed: golden and white twinkles bursting upwards.
ParticleEffect Rescue() {
  ParticleEffect fx;
  fx.name = "rescue";
  fx.pattern = P::Rise;
  fx.shape = ParticleEffect::Shape::Star;
  fx.count = 26;
  fx.offset = {0, 0.3f, 0};
  fx.seed = 4;
  fx.size = 0.18f;
  fx.endSize = 0.09f;
  fx.color = {1.f, 0.85f, 0.3f, 1.f};
  fx.endColor = {1.f, 0.85f, 0.3f, 0.f};
  fx.otherColor = {1, 1, 1, 1};
  fx.otherEndColor = {1, 1, 1, 0};
  fx.otherShare = 0.4f;
  fx.cyclesPerSecond = 1.1f;
  fx.radius = 0.2f;
  fx.radiusGrowth = 0.6f;
  fx.randomGrowth = true;
  fx.rise = 2.2f;
  return fx;
}

// Barong's jump striking the demon: a wide burst of white and gold stars, all at once.
ParticleEffect Strike() {
  ParticleEffect fx;
  fx.name = "strike";
  fx.pattern = P::Fountain;
  fx.shape = ParticleEffect::Shape::Star;
  fx.count = 56;
  fx.seed = 12;
  fx.size = 0.5f;
  fx.endSize = 0.2f;
  fx.color = {1.f, 0.85f, 0.2f, 1.f};
  fx.endColor = {1.f, 0.45f, 0.1f, 0.f};
  fx.otherColor = {1.f, 0.25f, 0.1f, 1.f};
  fx.otherEndColor = {0.9f, 0.1f, 0.05f, 0.f};
  fx.otherShare = 0.4f;
  fx.cyclesPerSecond = 1.6f;
  fx.stagger = 0.05f;
  fx.speedMin = 4.f;
  fx.speedMax = 8.f;
  fx.upMin = 2.f;
  fx.upMax = 6.f;
  fx.flight = 0.6f;
  fx.gravity = 6.f;
  return fx;
}

}  // namespace

eng::ParticleEffectRef GetEffect(const std::string& name) {
  static const std::map<std::string, eng::ParticleEffectRef> effects = [] {
    std::map<std::string, eng::ParticleEffectRef> m;
    for (const ParticleEffect& fx :
         {Sparks(), Shield(), ShieldRing(), Stars(), Magic(), Rescue(), Strike()})
      m.emplace(fx.name, std::make_shared<const ParticleEffect>(fx));
    return m;
  }();
  auto it = effects.find(name);
  if (it != effects.end()) return it->second;
  LOG_ERROR("no particle effect named '", name, "'; drawing sparks");
  return effects.at("sparks");
}

}  // namespace content::art
