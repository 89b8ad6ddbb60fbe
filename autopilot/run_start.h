#pragma once
// Where a run began, as a replay keeps it, and a one-byte check of how a frame ended.
// The run counters are the game's statics; a static that outlives a scene and changes
// what a run does belongs in the table in run_start.cpp, or a replay of a second run
// would not start where the run did.
#include <cstdint>
#include <string>

#include "autopilot/replay_file.h"
#include "engine/core/engine.h"
#include "game/core/scene_index.h"

namespace replay {

inline constexpr int kGameplayScene = game::scenes::kGameplay;

// The generator, the clocks, the keys held, the screen, the saved values and the run
// counters, as they are now.
void CaptureStart(const eng::Engine& e, Replay& r);
// Puts them back (saved values replace the store's in memory). False with why when the
// replay names a counter this game does not have.
bool ApplyStart(eng::Engine& e, const Replay& r, std::string& why);
bool CheckCounters(const Replay& r, std::string& why);
// Only the run counters (checked already).
void ApplyCounters(const Replay& r);

// A digest of the state a frame left: run state, distances, counters, hero, generator.
uint8_t StateCheck(const eng::Engine& e);

}  // namespace replay
