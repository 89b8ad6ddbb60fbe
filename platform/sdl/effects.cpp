#include "platform/sdl/effects.h"

#include <cmath>
#include <cstdint>

namespace sdlgl {

namespace {

float Hash(uint32_t i, uint32_t salt) {
  uint32_t h = i * 0x9E3779B1u ^ (salt * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Frac(float x) { return x - std::floor(x); }

void Put(std::vector<float>& out, eng::Vec3 p, float size, eng::Color c, float shape) {
  out.insert(out.end(), {p.x, p.y, p.z, size, c.r, c.g, c.b, c.a, shape});
}

eng::Color Mul(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void EmitEffect(const std::string& effect, eng::Vec3 o, eng::Color tint, float age, float time,
                std::vector<float>& out) {
  constexpr float kTau = 6.2831853f;
  if (effect == "shield") {
    // A shell of motes around the hero's body, turning slowly, in the effect's colour.
    const int n = 56;
    const eng::Vec3 centre = o + eng::Vec3{0, 0.8f, 0};
    for (int i = 0; i < n; ++i) {
      const float y = 1.f - 2.f * (static_cast<float>(i) + 0.5f) / n;
      const float r = std::sqrt(1.f - y * y);
      const float a = static_cast<float>(i) * 2.39996f + time * 1.3f;
      const eng::Vec3 p =
          centre + eng::Vec3{std::cos(a) * r * 0.95f, y * 1.0f, std::sin(a) * r * 0.95f};
      const float tw = 0.6f + 0.4f * std::sin(time * 5.f + static_cast<float>(i));
      Put(out, p, 0.16f, {tint.r, tint.g, tint.b, tint.a * 0.55f * tw}, 0.f);
    }
  } else if (effect == "stars") {
    // Dizzy stars circling above the stunned hero's head.
    const int n = 5;
    for (int i = 0; i < n; ++i) {
      const float a = time * 4.f + kTau * static_cast<float>(i) / n;
      const eng::Vec3 p = o + eng::Vec3{std::cos(a) * 0.45f, 1.65f + 0.06f * std::sin(a * 2.f),
                                        std::sin(a) * 0.45f};
      Put(out, p, 0.17f, Mul({1.f, 0.92f, 0.25f, 1.f}, tint), 1.f);
    }
  } else if (effect == "magic") {
    // The Celuluk's spell: violet motes spiralling up around the struck villager.
    const int n = 30;
    for (int i = 0; i < n; ++i) {
      const float ph = Frac(age * 0.7f + Hash(i, 1));
      const float a = kTau * Hash(i, 2) + ph * 7.f;
      const float r = 0.45f * (1.f - ph * 0.5f);
      const eng::Vec3 p = o + eng::Vec3{std::cos(a) * r, ph * 2.0f, std::sin(a) * r};
      const float fade = std::sin(ph * 3.14159f);
      const eng::Color c =
          Hash(i, 3) > 0.5f ? eng::Color{0.62f, 0.22f, 0.95f} : eng::Color{0.35f, 0.9f, 0.55f};
      Put(out, p, 0.12f, Mul({c.r, c.g, c.b, 0.85f * fade}, tint), 0.f);
    }
  } else if (effect == "rescue") {
    // A villager freed: golden and white twinkles bursting upwards.
    const int n = 26;
    for (int i = 0; i < n; ++i) {
      const float ph = Frac(age * 1.1f + Hash(i, 4));
      const float a = kTau * Hash(i, 5);
      const float r = 0.2f + 0.6f * ph * Hash(i, 6);
      const eng::Vec3 p = o + eng::Vec3{std::cos(a) * r, 0.3f + ph * 2.2f, std::sin(a) * r};
      const float fade = 1.f - ph;
      const eng::Color c =
          Hash(i, 7) > 0.4f ? eng::Color{1.f, 0.85f, 0.3f} : eng::Color{1.f, 1.f, 1.f};
      Put(out, p, 0.15f * (0.6f + fade * 0.6f), Mul({c.r, c.g, c.b, fade}, tint), 1.f);
    }
  } else {
    // Sparks: a short fountain of hot embers from the point of contact.
    const int n = 22;
    for (int i = 0; i < n; ++i) {
      const float ph = Frac(age * 1.6f + Hash(i, 8) * 0.35f);
      const float a = kTau * Hash(i, 9);
      const float sp = 0.8f + 1.2f * Hash(i, 10);
      const float up = 1.5f + 2.f * Hash(i, 11);
      const float tt = ph * 0.6f;
      const eng::Vec3 p = o + eng::Vec3{std::cos(a) * sp * tt, 0.4f + up * tt - 6.f * tt * tt,
                                        std::sin(a) * sp * tt};
      const float fade = 1.f - ph;
      const eng::Color c{1.f, 0.55f + 0.4f * fade, 0.15f, fade};
      Put(out, p, 0.08f + 0.06f * fade, Mul(c, tint), 0.f);
    }
  }
}

}  // namespace sdlgl
