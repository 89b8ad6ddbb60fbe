/*
 * Turns an effect's description into nine floats per particle, appended to the caller's array.
 * EmitEffect asks Place for each particle's offset and fade, then blends its size and colour by
 * that fade. No state is kept between calls: variety comes from Hash, so equal inputs give equal
 * particles and an effect can be drawn at any age without playing through the earlier ones.
 */
#include "platform/sdl/effects.h"

#include <cmath>
#include <cstdint>

namespace sdlgl {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159f;
constexpr float kGoldenAngle = 2.39996f;  // spreads a shell's motes evenly

// Scrambles index and salt into a repeatable value from 0 to 1, both ends included. Only 24 bits
// are kept because a float holds integers of that size exactly. Place uses a different salt for
// each trait, so they don't move together.
float Hash(int i, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ (salt * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Frac(float x) { return x - std::floor(x); }
// The end value comes first: f = 1 gives start and f = 0 gives end, so Mix(2, 10, 0.25) is 4.
float Mix(float end, float start, float f) { return end + (start - end) * f; }
eng::Color Mix(eng::Color end, eng::Color start, float f) {
  if (f >= 1.f) return start;
  return {Mix(end.r, start.r, f), Mix(end.g, start.g, f), Mix(end.b, start.b, f),
          Mix(end.a, start.a, f)};
}
eng::Color Mul(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// One particle: where it is, and how far through its fade (1 fresh, 0 gone).
struct Mote {
  eng::Vec3 at;
  float fade = 1;
};

Mote Place(const eng::ParticleEffect& fx, int i, float age, float time) {
  using P = eng::ParticleEffect::Pattern;
  const uint32_t s = fx.seed;
  const float n = static_cast<float>(fx.count);
  switch (fx.pattern) {
    case P::Shell: {
      // Heights step evenly down a unit sphere, and the half step keeps particles off the poles: a
      // count of 4 gives 0.75, 0.25, -0.25, -0.75. r is the sphere's radius at that height.
      const float y = 1.f - 2.f * (static_cast<float>(i) + 0.5f) / n;
      const float r = std::sqrt(1.f - y * y);
      const float a = static_cast<float>(i) * kGoldenAngle + time * fx.spin;
      // The index shifts the phase so the particles don't blink together. A twinkle of 0.3 swings
      // the fade between 0.4 and 1.
      const float tw = (1.f - fx.twinkle) +
                       fx.twinkle * std::sin(time * fx.twinkleSpeed + static_cast<float>(i));
      return {{std::cos(a) * r * fx.radius, y * fx.height, std::sin(a) * r * fx.radius}, tw};
    }
    case P::Ring: {
      const float a = time * fx.spin + kTau * static_cast<float>(i) / n;
      return {{std::cos(a) * fx.radius, fx.bob * std::sin(a * 2.f), std::sin(a) * fx.radius}, 1.f};
    }
    case P::Rise: {
      // Each particle loops through a phase from 0 up to 1, and stagger spreads the starts. A sum
      // of 1.6 means the second loop, at 0.6.
      const float ph = Frac(age * fx.cyclesPerSecond + Hash(i, s) * fx.stagger);
      const float a = kTau * Hash(i, s + 1) + ph * fx.twist;
      const float grow = fx.randomGrowth ? Hash(i, s + 3) : 1.f;
      const float r = fx.radius + fx.radiusGrowth * ph * grow;
      const float fade = fx.fadeInAndOut ? std::sin(ph * kPi) : 1.f - ph;
      return {{std::cos(a) * r, ph * fx.rise, std::sin(a) * r}, fade};
    }
    case P::Fountain:
      break;
  }
  const float ph = Frac(age * fx.cyclesPerSecond + Hash(i, s) * fx.stagger);
  const float a = kTau * Hash(i, s + 1);
  const float sp = fx.speedMin + (fx.speedMax - fx.speedMin) * Hash(i, s + 2);
  const float up = fx.upMin + (fx.upMax - fx.upMin) * Hash(i, s + 3);
  // Gravity is not halved here: with up 4 and gravity 2 the particle is back at its starting
  // height at t = 2, not 4.
  const float t = ph * fx.flight;
  const float fade = fx.fadeInAndOut ? std::sin(ph * kPi) : 1.f - ph;
  return {{std::cos(a) * sp * t, up * t - fx.gravity * t * t, std::sin(a) * sp * t}, fade};
}

}  // namespace

void EmitEffect(const eng::ParticleEffect& fx, eng::Vec3 origin, eng::Color tint, float age,
                float time, std::vector<float>& out) {
  const eng::Vec3 centre = origin + fx.offset;
  const float shape = fx.shape == eng::ParticleEffect::Shape::Star ? 1.f : 0.f;
  for (int i = 0; i < fx.count; ++i) {
    const Mote m = Place(fx, i, age, time);
    // Hash can return exactly 0, which would pass the <= test, so a share of zero needs its own
    // check.
    const bool other = fx.otherShare > 0.f && Hash(i, fx.seed + 2) <= fx.otherShare;
    const eng::Color c =
        other ? Mix(fx.otherEndColor, fx.otherColor, m.fade) : Mix(fx.endColor, fx.color, m.fade);
    const eng::Color tinted = Mul(c, tint);
    const eng::Vec3 p = centre + m.at;
    out.insert(out.end(), {p.x, p.y, p.z, Mix(fx.endSize, fx.size, m.fade), tinted.r, tinted.g,
                           tinted.b, tinted.a, shape});
  }
}

}  // namespace sdlgl
