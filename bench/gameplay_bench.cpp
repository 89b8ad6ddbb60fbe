// One gameplay frame, simulated without drawing: the full track at speed 13 in normal
// play, the hero shielded so the run never stops. Reports the heap allocations made
// per frame, split by frames with and without a chunk recycle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/allocations.h"
#include "content/scenes.h"
#include "content/track_content.h"
#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/process_statics.h"
#include "game/core/scene_index.h"
#include "game/player/player_move.h"
#include "game/track/tiles_move.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class GameplayRun {
 public:
  GameplayRun() {
    char tmpl[] = "/tmp/barong-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    engine_.prefs.Open(dir_);
    engine_.prefs.SetFloat("tutorial", 6);
    engine_.prefs.SetFloat("gong", 7);  // past the seven presented pieces: no panel pauses the run
    engine_.prefs.Flush();
    game::RestoreProcessStatics();
    content::RegisterScenes(engine_);
    engine_.LoadSceneNow(game::scenes::kGameplay);
    engine_.Tick(kDt);
    game::GameManager::instance->Play();
    for (int i = 0; i < 20000 && game::Tiles_Move::get->worldDistance() < 105; ++i) Frame();
    if (game::Tiles_Move::get->worldDistance() < 105)
      std::fprintf(stderr, "warm-up did not reach distance 105\n");
  }
  ~GameplayRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Keeps the run going: lives and anger topped up, and a shield that never ends, so
  // no hit stops the world. The bench's own doing, so outside what a frame is charged.
  void KeepGoing() {
    game::ItemManager::PlayerHealth = 99;
    game::ItemManager::angryBar = 50;
    auto& hero = *game::PlayerMove::instace;
    if (!hero.isImmune()) hero.StartCoroutine(hero.VisiblePlayer(1e9f, "bench"));
  }
  void Frame() {
    KeepGoing();
    engine_.Tick(kDt);
  }

  eng::Engine& engine() { return engine_; }

 private:
  eng::Engine engine_;
  std::string dir_;
};

void BM_GameplayFrame(benchmark::State& state) {
  GameplayRun run;
  auto& tiles = *game::Tiles_Move::get;
  unsigned long long quietFrames = 0, quietAllocs = 0, recycleFrames = 0, recycleAllocs = 0,
                     fastFrames = 0;
  eng::ObjectRef far = game::Tiles_Move::lastChunk;
  double quietUs = 0, recycleUs = 0, worstRecycleUs = 0;
  // BARONG_ALLOC_TRACE=quiet (or =recycle) prints where such a frame allocated.
  static AllocationTrace trace;
  const char* traced = std::getenv("BARONG_ALLOC_TRACE");
  const bool tracing = traced != nullptr;
  const bool traceRecycles = tracing && std::string(traced) == "recycle";
  for (auto _ : state) {
    run.KeepGoing();
    if (tracing) ArmAllocationTrace(&trace);
    unsigned long long before = HeapAllocations();
    const auto start = std::chrono::steady_clock::now();
    run.engine().Tick(kDt);
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    unsigned long long made = HeapAllocations() - before;
    bool recycled = !(game::Tiles_Move::lastChunk == far);
    far = game::Tiles_Move::lastChunk;
    if (tracing) {
      ArmAllocationTrace(nullptr);
      if (made && recycled == traceRecycles)
        trace.Print(recycled ? "recycle frame" : "quiet frame");
    }
    (recycled ? recycleFrames : quietFrames) += 1;
    (recycled ? recycleAllocs : quietAllocs) += made;
    (recycled ? recycleUs : quietUs) += us;
    if (recycled) worstRecycleUs = std::max(worstRecycleUs, us);
    if (tiles.speed() == 13) ++fastFrames;
  }
  auto per = [](unsigned long long a, unsigned long long n) {
    return n ? double(a) / double(n) : 0.0;
  };
  state.counters["allocs_per_quiet_frame"] = per(quietAllocs, quietFrames);
  state.counters["allocs_per_recycle_frame"] = per(recycleAllocs, recycleFrames);
  state.counters["recycle_frames"] = double(recycleFrames);
  state.counters["us_per_quiet_frame"] = quietFrames ? quietUs / double(quietFrames) : 0.0;
  state.counters["us_per_recycle_frame"] = recycleFrames ? recycleUs / double(recycleFrames) : 0.0;
  state.counters["us_worst_recycle_frame"] = worstRecycleUs;
  state.counters["share_at_speed_13"] = per(fastFrames, quietFrames + recycleFrames);
  state.counters["live_objects"] = double(run.engine().liveObjectCount());
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The track alone (streamer, segments, their content, the magnet): no hero, no
// interface, so the allocation count is the track's own.
void BM_TrackOnlyFrame(benchmark::State& state) {
  char tmpl[] = "/tmp/barong-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  {
    eng::Engine engine;
    engine.prefs.Open(dir);
    engine.prefs.SetFloat("tutorial", 6);
    game::RestoreProcessStatics();
    {
      eng::Engine::BuildScope scope(engine);
      engine.NewObject("GameManager")->AddComponent<game::GameManager>();
      content::BuildTrack();
    }
    engine.Tick(kDt);
    game::GameManager::instance->Play();
    while (game::Tiles_Move::get->worldDistance() < 105) engine.Tick(kDt);
    unsigned long long quietFrames = 0, quietAllocs = 0, recycleFrames = 0;
    eng::ObjectRef far = game::Tiles_Move::lastChunk;
    for (auto _ : state) {
      unsigned long long before = HeapAllocations();
      engine.Tick(kDt);
      unsigned long long made = HeapAllocations() - before;
      bool recycled = !(game::Tiles_Move::lastChunk == far);
      far = game::Tiles_Move::lastChunk;
      if (recycled) {
        ++recycleFrames;
      } else {
        ++quietFrames;
        quietAllocs += made;
      }
    }
    state.counters["allocs_per_quiet_frame"] =
        quietFrames ? double(quietAllocs) / double(quietFrames) : 0.0;
    state.counters["recycle_frames"] = double(recycleFrames);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_TrackOnlyFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
