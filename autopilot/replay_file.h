#pragma once
// A run kept for watching again: where it began (seed, generator, clocks, saved values,
// run counters), what came in frame by frame (input, the ad network's reports, the frame
// times of a free-running window) and how it ended (the summary line to check against).
//
// The file is small and binary: "BRPL", a version byte, the body in little-endian
// varints and IEEE bits, and an FNV-1a checksum of everything before it. A whole won
// game recorded in a window at 60 Hz is some tens of kilobytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace replay {

inline constexpr uint8_t kFormatVersion = 2;
inline constexpr size_t kMaxFileBytes = 1u << 20;
// Free-running frame times are kept in whole ticks of 1/1920 s: 60, 120 and 30 Hz are
// exact (32, 16, 64 ticks), and half a millisecond is well below what anyone sees. A
// frame's time is kept as its change from the one before, half a byte for most.
inline constexpr double kTickSeconds = 1.0 / 1920.0;
inline constexpr uint32_t kMaxTicks = 1920 * 10;  // a frame of 10 s: the engine clamps far below
inline constexpr uint32_t kMaxFrames = 10'000'000;

// A named value: a saved preference, or a run counter the run began with.
struct Named {
  std::string key;
  std::variant<float, int> value;
  bool operator==(const Named&) const = default;
};

struct InputEvent {
  uint32_t frame = 0;  // from 1, the frame whose start it reached
  eng::Input::Event e{};
};

// A report of the ad network as it reached the game; kind 6 is "initialisation done".
struct AdReport {
  static constexpr uint8_t kInitialized = 6;
  uint32_t frame = 0;
  uint8_t kind = 0;
  std::string message;
};

struct Replay {
  uint64_t seed = 0;  // the seed the program was started with
  eng::Random::State rng{};
  int scene = 3;
  // The scene was built before the first frame (a program started in it), or in the
  // first frame's start (a load, as a retry or the menu's play makes).
  bool builtBeforeFirstFrame = false;
  float screenW = 540, screenH = 960;
  eng::Engine::Clocks clocks{};
  eng::Input::Held held{};
  std::vector<Named> saved;     // the preferences
  std::vector<Named> counters;  // the run's statics
  // The testing aids in force, applied again to the run's scene.
  std::optional<double> startDistance;
  std::optional<int> lives;
  // How the advertisement stood when the run began (the controller's status).
  uint8_t adStatus = 0;

  // Frames of one length (dt > 0), or one tick count per frame.
  double fixedDt = 1.0 / 60.0;
  std::vector<uint32_t> ticks;  // empty: every frame fixedDt
  uint32_t frames = 0;
  std::vector<InputEvent> input;
  std::vector<AdReport> ads;
  // One state check per `checkEvery` frames (frame k·checkEvery), one byte each.
  uint32_t checkEvery = 1;
  std::vector<uint8_t> checks;
  std::string summary;  // one JSON line

  double FrameDt(uint32_t frame) const {  // frame from 1
    return ticks.empty() ? fixedDt : static_cast<double>(ticks[frame - 1]) * kTickSeconds;
  }
  double Seconds() const;
};

std::string Encode(const Replay& r);
// False with the reason ("truncated at byte 40", "checksum does not match", ...).
bool Decode(std::string_view bytes, Replay& out, std::string& why);

// The bytes with their last eight replaced by the checksum of the rest: damage made on
// purpose (the fuzzer, tests) that reaches the reader's body.
std::string Resealed(std::string_view bytes);

// Reads a replay file (regular, at most kMaxFileBytes); false with one line of why.
bool ReadFile(const std::string& path, Replay& out, std::string& why);

}  // namespace replay
