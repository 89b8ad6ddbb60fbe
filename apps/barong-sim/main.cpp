// barong-sim: the game without a window. Deterministic replays for bug reports, an
// autopilot for demos and soak tests, and the harness the end-to-end tests use.
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "autopilot/autoplay.h"
#include "autopilot/replay_player.h"
#include "autopilot/replay_recorder.h"
#include "autopilot/report.h"
#include "autopilot/run_start.h"
#include "autopilot/testing_aids.h"
#include "autopilot/watch.h"
#include "content/ads_content.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "platform/app/ad_network.h"
#include "platform/app/frame_loop.h"
#include "platform/app/startup.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script_player.h"

using nlohmann::ordered_json;

namespace {

// Plays a kept run and checks it ends as it did: 0 when it does, 4 when it does not,
// 2 when the file cannot be played (nothing is written but the asked-for outputs).
int PlayReplay(app::Startup& startup) {
  const app::Options& opt = startup.options();
  replay::Replay r;
  std::string why;
  // The two checks share `why`: `CheckCounters` runs only once the file has been read, so the
  // message carries the reason of whichever step refused.
  if (!replay::ReadFile(opt.replayFile, r, why) || !replay::CheckCounters(r, why))
    return startup.Fail("cannot play the replay: " + why);

  eng::Engine engine;
  content::RegisterScenes(engine);
  if (!engine.HasScene(r.scene))
    return startup.Fail("cannot play the replay: its scene " + std::to_string(r.scene) +
                        " is not in the scene table");
  startup.SetUpLog();
  // The saved values live in memory only: a replay writes nothing.
  engine.random.Seed(r.seed);
  std::ofstream trace;
  if (!opt.traceFile.empty()) trace.open(opt.traceFile, std::ios::trunc);

  // `r` is moved from here, so everything below reads the replay through `rp`, a reference into
  // `player` that holds only as long as `player` lives.
  replay::Player player(std::move(r));
  if (!player.Begin(engine, why)) return startup.Fail("cannot play the replay: " + why);
  const replay::Replay& rp = player.replay();
  // The aids come from the replay, not from this command line, so the run gets the start distance
  // and lives it was kept with. Without `builtBeforeFirstFrame` their first `Apply` is the one
  // after the first tick.
  app::TestingAids aids(rp.startDistance, rp.lives);
  if (rp.builtBeforeFirstFrame) aids.Apply();

  headless::HeadlessBackend device;
  app::FrameLoop loop(engine, device, {}, 1.0 / 60.0, "barong-sim");
  loop.beforeTick = [&](long long k) { player.BeforeTick(engine, k); };
  // Same order as the live run's hook, which applies the aids before the recorder's `AfterTick`.
  // Swapping the two would have the player look at a state the recorder never saw.
  loop.afterTick = [&](long long k) {
    aids.Apply();
    player.AfterTick(engine, k);
  };
  const auto wallStart = std::chrono::steady_clock::now();
  double seconds = 0;
  // Frames count from 1 up to and including `frames()`, the numbering that the hooks, the trace
  // and the divergence message share.
  for (long long k = 1; k <= player.frames() && !app::Startup::Interrupted(); ++k) {
    const double dt = player.FrameDt(k);
    // The sum is used only when the replay lists its ticks. With a fixed step the time is the
    // frame number times `fixedDt`, as in a live run: frame 30 at 1/60 s gives 0.5 s with a single
    // rounding, where adding up steps would gather one per frame.
    seconds += dt;
    const bool quit = loop.Frame(dt) == app::FrameLoop::Step::Quit;
    if (trace && k % opt.traceEvery == 0)
      trace << headless::TraceLine(engine, k, rp.ticks.empty() ? k * rp.fixedDt : seconds).dump()
            << '\n';
    if (quit) break;
  }
  if (app::Startup::Interrupted()) startup.Die();
  const long long frames = loop.frame();
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();

  int rc = 0;
  if (trace.is_open()) {
    // Buffered lines may reach the disk only on closing, so the state is tested after it. A
    // failure sets `rc` and goes on, so the other outputs are still written.
    trace.close();
    if (trace.fail()) {
      app::PrintError(app::kSim, "could not write the trace to '" + opt.traceFile + "'");
      rc = 1;
    }
  }
  if (!opt.dumpFile.empty()) {
    // A failed open needs no check of its own: it sets the fail state, the write then does
    // nothing, and the test after `close` reports it.
    std::ofstream dump(opt.dumpFile, std::ios::trunc);
    dump << headless::DumpScene(engine).dump(1) << '\n';
    dump.close();
    if (dump.fail()) {
      app::PrintError(app::kSim, "could not write the scene to '" + opt.dumpFile + "'");
      rc = 1;
    }
  }
  const std::string played = replay::RunSummary(engine, static_cast<uint32_t>(frames),
                                                rp.ticks.empty() ? frames * rp.fixedDt : seconds);
  // The timing is added to a parsed copy. `played` stays as it was for the comparison below, since
  // wall-clock figures differ from run to run.
  ordered_json summary = ordered_json::parse(played);
  summary["simMsPerFrame"] = frames ? wallMs / static_cast<double>(frames) : 0.0;
  // `endl` flushes, so the test that follows sees a write that failed.
  std::cout << summary.dump() << std::endl;
  if (!std::cout) {
    app::PrintError(app::kSim, "could not write the summary to standard output");
    rc = 1;
  }
  // Both sides are parsed into plain `json`, which sorts its keys, so the order in which they were
  // written cannot count as a difference.
  const auto kept = nlohmann::json::parse(rp.summary);
  const auto now = nlohmann::json::parse(played);
  // A matching replay still returns 1 if an output failed. A divergence returns 4 whatever `rc`
  // holds.
  if (kept == now && !player.divergedAt()) return rc;
  std::string diff;
  // Only the first differing key, in sorted order, is named: 120 kept and 118 now reads "118
  // instead of 120", and a key that is gone reads as null. `diff` stays empty when just the frame
  // checks disagreed.
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (!now.contains(it.key()) || now[it.key()] != it.value()) {
      diff = it.key() + " " + now.value(it.key(), nlohmann::json()).dump() + " instead of " +
             it.value().dump();
      break;
    }
  std::string where = player.divergedAt()
                          ? "the state differs from frame " + std::to_string(player.divergedAt()) +
                                " (it last agreed at frame " + std::to_string(player.lastAgreed()) +
                                ")"
                          : "every checked frame agrees";
  app::PrintError(app::kSim, "the replay diverges: " + where +
                                 (diff.empty() ? std::string() : "; at its end " + diff));
  return 4;
}

int Run(int argc, char** argv) {
  app::Startup startup(app::kSim);
  // The test asks whether there is an exit code, not whether it is nonzero, so a code of 0 ends
  // the program here too.
  if (auto rc = startup.Prepare(argc, argv)) return *rc;
  const app::Options& opt = startup.options();
  // Branches off before the preferences are opened, which is what keeps a replay from touching the
  // saves.
  if (!opt.replayFile.empty()) return PlayReplay(startup);

  eng::Engine engine;
  content::RegisterScenes(engine);
  const int scene = opt.scene.value_or(0);
  if (!engine.HasScene(scene))
    return startup.Fail("scene " + std::to_string(scene) + " is not in the scene table");

  startup.SetUpLog();
  if (auto rc = startup.OpenPrefs(engine.prefs)) return *rc;
  // One seed goes to both the engine and the recorder, and the engine gets it before the scene
  // loads, so random draws made while loading can be repeated.
  const uint64_t seed = app::RunSeed(app::kSim, opt);
  engine.random.Seed(seed);
  engine.input.SetScreenSize(
      {headless::HeadlessBackend::kWidth, headless::HeadlessBackend::kHeight});

  std::ofstream trace;
  if (!opt.traceFile.empty()) trace.open(opt.traceFile, std::ios::trunc);

  const double dtSeconds = startup.scriptDt();
  // The options checked that these fit: at least one frame, at most the longest run.
  const bool untilEnd = !opt.frames && !opt.seconds;
  // `frames` wins over `seconds`. With neither, 600 s is the cap: 36000 frames at 1/60 s. Rounding
  // keeps a quotient that falls just below a whole number from losing a frame.
  const long long maxFrames =
      opt.frames ? *opt.frames : std::llround(opt.seconds.value_or(600.0) / dtSeconds);

  std::unique_ptr<headless::Autoplay> autoplay;
  if (opt.autoplay) autoplay = std::make_unique<headless::Autoplay>();

  app::InstallAdNetwork(opt, true);
  // Every run is kept as a replay in the preferences folder.
  replay::Recorder recorder(engine, seed);
  recorder.SetAids(opt.startDistance, opt.lives);
  // Has to come before `LoadSceneNow`, and applies only when the run starts directly in the
  // gameplay scene.
  if (scene == replay::kGameplayScene) recorder.BeforeStartScene();
  engine.LoadSceneNow(scene);
  app::TestingAids aids(opt.startDistance, opt.lives);
  aids.Apply();

  headless::HeadlessBackend device;
  app::FrameLoop loop(engine, device, startup.TakeCommands(), dtSeconds, "barong-sim");
  double autoplayMs = 0;  // what the built-in player's decisions cost, apart from the game
  // Watching a kept run works here as in the window: the buttons, the badge, the end.
  replay::Watch watch(engine, &recorder, [&] {
    app::InstallAdNetwork(opt, true);
    content::EnsureAds();
    content::RebindShowButton();
  });
  loop.holdFrame = [&] { return watch.HoldFrame(); };
  // While a kept run is watched, neither the autopilot nor the recorder gets the tick, so it is
  // not steered or recorded again. Otherwise the autopilot goes first, so its key presses are
  // already queued when the recorder's `BeforeTick` runs.
  loop.beforeTick = [&](long long frame) {
    if (watch.active()) {
      watch.BeforeTick();
      return;
    }
    if (autoplay) {
      const auto start = std::chrono::steady_clock::now();
      autoplay->Drive(engine, frame);
      autoplayMs +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    }
    recorder.BeforeTick(dtSeconds, true);
  };
  loop.afterTick = [&](long long) {
    if (watch.active()) {
      watch.AfterTick();
      return;
    }
    aids.Apply();
    recorder.AfterTick();
    watch.AfterTick();
  };

  auto wallStart = std::chrono::steady_clock::now();
  long long frame = 0;
  headless::RunResult result = headless::RunResult::Running;
  int deadFrames = 0;
  while (frame < maxFrames && !app::Startup::Interrupted()) {
    const bool quit =
        loop.Frame(watch.active() ? watch.FrameDt() : dtSeconds) == app::FrameLoop::Step::Quit;
    frame = loop.frame();
    if (trace && frame % opt.traceEvery == 0)
      trace << headless::TraceLine(engine, frame, static_cast<double>(frame) * dtSeconds).dump()
            << '\n';
    result = headless::CurrentResult(engine);
    if (quit) break;
    // With an explicit length the run goes on past a win or a loss. A watched run does not end the
    // program either.
    if (untilEnd && !watch.active()) {
      if (result == headless::RunResult::Won) break;
      // A lost run ends once its game-over panel has shown, or after 5 s in Dead.
      if (result == headless::RunResult::Dead) {
        // `deadFrames` grows only while the panel is not shown; at 1/60 s the limit is about 300
        // frames.
        if (headless::GameOverShown(engine) || ++deadFrames * dtSeconds >= 5.0) break;
      } else {
        // Leaving Dead starts the wait afresh, so only consecutive frames add up to the 5 s.
        deadFrames = 0;
      }
    }
  }
  double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();

  if (app::Startup::Interrupted()) startup.Die();
  recorder.Finish();

  // A full disk is a failed run, not a quiet one.
  int rc = 0;
  // Reports and carries on, so one run can name several failed outputs and still print its
  // summary.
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
  // Saves that did not reach the disk (a full one) fail the run as well.
  if (!engine.prefs.Flush() || !engine.prefs.saveError().empty()) {
    // Read after `Flush`, which may have just failed. The text can be empty, and the message then
    // leaves out the parentheses.
    const std::string& why = engine.prefs.saveError();
    failed("could not save the preferences in '" + engine.prefs.dir() + "'" +
           (why.empty() ? std::string() : " (" + why + ")"));
  }
  if (std::string why = startup.FinishLog(); !why.empty()) failed(why);
  ordered_json summary =
      headless::Summary(engine, result, frame, static_cast<double>(frame) * dtSeconds);
  // `wallMs` spans the whole loop, so it includes the autopilot's share and the trace writing. A
  // run without frames gives 0 instead of dividing by zero.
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
    // Turns an escaped exception into a message and exit code 1, the same code as a failed output.
    app::PrintError(app::kSim, std::string("stopped by an internal error: ") + e.what());
    return 1;
  }
}
