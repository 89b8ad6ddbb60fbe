#pragma once
// What the simulator reports of a run: trace lines, the scene dump, the summary.
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace headless {

enum class RunResult { Running, Dead, Won };
const char* ResultName(RunResult r);

RunResult CurrentResult(eng::Engine& e);
bool GameOverShown(eng::Engine& e);
nlohmann::ordered_json TraceLine(eng::Engine& e, long long frame, double t);
nlohmann::ordered_json DumpScene(eng::Engine& e);
nlohmann::ordered_json Summary(eng::Engine& e, RunResult r, long long frames, double seconds);

}  // namespace headless

namespace replay {
// The summary line a replay keeps and checks: the simulator's, without its timings.
std::string RunSummary(eng::Engine& e, uint32_t frames, double seconds);
}  // namespace replay
