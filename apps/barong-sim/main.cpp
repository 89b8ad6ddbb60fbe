// barong-sim: the game without a window. Deterministic replays for bug reports, an
// autopilot for demos and soak tests, and the harness the end-to-end tests use.
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/barong-sim/report.h"
#include "autopilot/autoplay.h"
#include "autopilot/testing_aids.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "platform/app/ad_network.h"
#include "platform/app/frame_loop.h"
#include "platform/app/startup.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script_player.h"

using nlohmann::ordered_json;

namespace {

int Run(int argc, char** argv) {
  app::Startup startup(app::kSim);
  if (auto rc = startup.Prepare(argc, argv)) return *rc;
  const app::Options& opt = startup.options();

  eng::Engine engine;
  content::RegisterScenes(engine);
  const int scene = opt.scene.value_or(0);
  if (!engine.HasScene(scene))
    return startup.Fail("scene " + std::to_string(scene) + " is not in the scene table");

  startup.SetUpLog();
  if (auto rc = startup.OpenPrefs(engine.prefs)) return *rc;
  engine.random.Seed(app::RunSeed(app::kSim, opt));
  engine.input.SetScreenSize(
      {headless::HeadlessBackend::kWidth, headless::HeadlessBackend::kHeight});

  std::ofstream trace;
  if (!opt.traceFile.empty()) trace.open(opt.traceFile, std::ios::trunc);

  const double dtSeconds = startup.scriptDt();
  // The options checked that these fit: at least one frame, at most the longest run.
  const bool untilEnd = !opt.frames && !opt.seconds;
  const long long maxFrames =
      opt.frames ? *opt.frames : std::llround(opt.seconds.value_or(600.0) / dtSeconds);

  std::unique_ptr<headless::Autoplay> autoplay;
  if (opt.autoplay) autoplay = std::make_unique<headless::Autoplay>();

  app::InstallAdNetwork(opt, true);
  engine.LoadSceneNow(scene);
  app::TestingAids aids(opt.startDistance, opt.lives);
  aids.Apply();

  headless::HeadlessBackend device;
  app::FrameLoop loop(engine, device, startup.TakeCommands(), dtSeconds, "barong-sim");
  double autoplayMs = 0;  // what the built-in player's decisions cost, apart from the game
  if (autoplay)
    loop.beforeTick = [&](long long frame) {
      const auto start = std::chrono::steady_clock::now();
      autoplay->Drive(engine, frame);
      autoplayMs +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    };
  loop.afterTick = [&](long long) { aids.Apply(); };

  auto wallStart = std::chrono::steady_clock::now();
  long long frame = 0;
  headless::RunResult result = headless::RunResult::Running;
  int deadFrames = 0;
  while (frame < maxFrames && !app::Startup::Interrupted()) {
    const bool quit = loop.Frame(dtSeconds) == app::FrameLoop::Step::Quit;
    frame = loop.frame();
    if (trace && frame % opt.traceEvery == 0)
      trace << headless::TraceLine(engine, frame, static_cast<double>(frame) * dtSeconds).dump()
            << '\n';
    result = headless::CurrentResult(engine);
    if (quit) break;
    if (untilEnd) {
      if (result == headless::RunResult::Won) break;
      // A lost run ends once its game-over panel has shown, or after 5 s in Dead.
      if (result == headless::RunResult::Dead) {
        if (headless::GameOverShown(engine) || ++deadFrames * dtSeconds >= 5.0) break;
      } else {
        deadFrames = 0;
      }
    }
  }
  double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();

  if (app::Startup::Interrupted()) startup.Die();

  // A full disk is a failed run, not a quiet one.
  int rc = 0;
  auto failed = [&rc](const std::string& what) {
    app::PrintError(app::kSim, what);
    rc = 1;
  };
  if (trace.is_open()) {
    trace.close();
    if (trace.fail()) failed("could not write the trace to '" + opt.traceFile + "'");
  }
  if (!opt.dumpFile.empty()) {
    std::ofstream dump(opt.dumpFile, std::ios::trunc);
    dump << headless::DumpScene(engine).dump(1) << '\n';
    dump.close();
    if (dump.fail()) failed("could not write the scene to '" + opt.dumpFile + "'");
  }
  ordered_json summary =
      headless::Summary(engine, result, frame, static_cast<double>(frame) * dtSeconds);
  summary["simMsPerFrame"] = frame ? wallMs / static_cast<double>(frame) : 0.0;
  if (autoplay)
    summary["autoplayMsPerFrame"] = frame ? autoplayMs / static_cast<double>(frame) : 0.0;
  std::cout << summary.dump() << std::endl;
  if (!std::cout) failed("could not write the summary to standard output");
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    app::PrintError(app::kSim, std::string("stopped by an internal error: ") + e.what());
    return 1;
  }
}
