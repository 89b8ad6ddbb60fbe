#pragma once
// The three volumes: mixer parameters in decibels, saved keys as linear 0..1 positions.
#include <string>

namespace game {

struct AudioLevels {
  static constexpr float k_MinVolume = -50.f;  // dB at slider position 0
  // Linear in decibels: 1 is 0 dB, 0.5 is -25 dB, 0 is -50 dB (not silence).
  static float ToDecibels(float linear) { return (1.f - linear) * k_MinVolume; }
  // A saved position from a damaged file (out of range, not a number) as the mixer
  // may take it: clamped to 0..1, and full volume when it is no number at all.
  static float Sane(float linear);
  // The saved positions, or false when any of the three keys is missing.
  static bool ReadSaved(float& master, float& music, float& sfx);
};

}  // namespace game
