// barong: the game in a window. SDL2 with OpenGL ES 3 (desktop GL 3.3 core as the
// fallback), the runtime ticking with the real frame time, then the scene and the
// interface drawn over it.
// SDL.h first: where SDL must own main (Android), it renames ours.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "autopilot/idle_demo.h"
#include "autopilot/replay_recorder.h"
#include "autopilot/run_start.h"
#include "autopilot/testing_aids.h"
#include "autopilot/watch.h"
#include "content/ads_content.h"
#include "content/scenes.h"
#include "content/workshop/workshop.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/workshop/show_fps.h"
#include "platform/app/ad_network.h"
#include "platform/app/frame_loop.h"
#include "platform/app/percentile.h"
#include "platform/app/startup.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using app::Percentile;

// Heap allocations of the whole process so far, when the benchmark's counter is preloaded.
using AllocCounter = unsigned long long (*)();
AllocCounter FindAllocCounter() {
  return reinterpret_cast<AllocCounter>(dlsym(RTLD_DEFAULT, "barong_malloc_calls"));
}

// Triangles and instances a frame by mesh, over a benchmark run: where the 3-D pass's
// vertex work goes. A mesh's coarse levels share its name; each is its own line.
class MeshTally {
 public:
  void Add(const sdlgl::DrawStats& st) {
    ++frames_;
    for (const auto& d : st.meshes) {
      Line& l = lines_[d.mesh];
      if (l.name.empty()) l = {d.mesh->name, d.instances ? d.triangles / d.instances : 0, 0, 0};
      l.instances += d.instances;
      l.triangles += d.triangles;
    }
  }
  // One JSON line, the meshes with the most triangles first.
  void Print() const {
    std::vector<const Line*> out;
    for (const auto& [k, l] : lines_) out.push_back(&l);
    std::sort(out.begin(), out.end(), [](const Line* a, const Line* b) {
      return a->triangles != b->triangles ? a->triangles > b->triangles : a->name < b->name;
    });
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    std::printf("{\"meshesPerFrame\": [");
    for (size_t i = 0; i < out.size(); ++i)
      std::printf("%s{\"mesh\": \"%s\", \"each\": %lld, \"instances\": %.1f, \"tris\": %.0f}",
                  i ? ", " : "", out[i]->name.c_str(), out[i]->each,
                  static_cast<double>(out[i]->instances) / n,
                  static_cast<double>(out[i]->triangles) / n);
    std::printf("]}\n");
  }

 private:
  struct Line {
    std::string name;
    long long each, instances, triangles;
  };
  // Keyed by the mesh only while counting: the name is copied the first time it is seen.
  std::unordered_map<const void*, Line> lines_;
  long long frames_ = 0;
};

int Run(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  app::Startup startup(app::kWindow);
  if (auto rc = startup.Prepare(argc, argv)) return *rc;
  const app::Options& opt = startup.options();
  startup.SetUpLog();

  auto engine = std::make_unique<eng::Engine>();
  content::RegisterScenes(*engine);
  if (opt.listScenes) {
    for (int i = 0; i < 64; ++i)
      if (engine->HasScene(i)) std::printf("%d\n", i);
    return 0;
  }
  // The splash screen, as a player meets the game, unless asked otherwise.
  const int scene = opt.scene.value_or(0);
  if (!engine->HasScene(scene))
    return startup.Fail("scene " + std::to_string(scene) + " is not in the scene table");

  const bool offline = !opt.screenshot.empty() || opt.benchFrames > 0;
  sdlgl::SdlBackendOptions bo;
  bo.window.width = opt.size.width;
  bo.window.height = opt.size.height;
  bo.window.fullscreen = opt.fullscreen;
  bo.window.vsync = !offline;  // measured and captured runs go as fast as they can
  bo.drawUi = !opt.noUi;
  bo.drawWorld = !opt.noWorld;
#ifdef NDEBUG
  bo.checkGl = opt.checkGl;
#else
  bo.checkGl = true;  // debug builds look for GL errors every frame
#endif
  bo.neverIdle = offline;
  auto device = std::make_unique<sdlgl::SdlBackend>();
  std::string why;
  if (!device->Open(bo, why)) {
    app::PrintError(app::kWindow, why);
    return 3;
  }
  // Only a game that can show itself stores the --pref values.
  if (auto rc = startup.OpenPrefs(engine->prefs)) return *rc;
  // Written down so any launch can be played again with --seed.
  const uint64_t seed = app::RunSeed(app::kWindow, opt);
  engine->random.Seed(seed);
  LOG_INFO("seed: ", seed);
  if (!opt.mute && !offline && !device->OpenAudio(eng::AudioMixer::Get(), why))
    LOG_INFO("no sound: ", why);

  engine->input.SetScreenSize(
      {static_cast<float>(device->width()), static_cast<float>(device->height())});
  engine->input.SetSafeInsets({.top = static_cast<float>(opt.safeTop)});
  // Captures default to a fixed step so frame N is the same picture on any machine.
  const double fixedDt = opt.dt ? *opt.dt : (!opt.screenshot.empty() ? 1.0 / 60.0 : 0.0);
  app::InstallAdNetwork(opt, fixedDt > 0);
  // Every run is kept as a replay beside the preferences.
  replay::Recorder recorder(*engine, seed);
  recorder.SetAids(opt.startDistance, opt.lives);
  if (scene == replay::kGameplayScene) recorder.BeforeStartScene();
  engine->LoadSceneNow(scene);
  // Kept over scene loads; a scene with a frame-rate label of its own needs no second.
  if (opt.showFps && !engine->FindObjectOfType<game::showFPS>())
    engine->DontDestroyOnLoad(content::workshop::BuildFpsOverlay());

  app::FrameLoop loop(*engine, *device, startup.TakeCommands(), startup.scriptDt(), "barong");
  app::TestingAids aids(opt.startDistance, opt.lives);
  aids.Apply();
  // Kept runs watched again: the panels' and the menu's buttons, or --replay FILE.
  replay::Watch watch(*engine, &recorder, [&] {
    app::InstallAdNetwork(opt, fixedDt > 0);
    content::EnsureAds();
    content::RebindShowButton();
  });
  if (!opt.replayFile.empty()) {
    std::string why;
    if (!watch.Start(opt.replayFile, why)) return startup.Fail("cannot play the replay: " + why);
  }
  loop.holdFrame = [&] { return watch.HoldFrame(); };
  loop.afterTick = [&](long long) {
    if (watch.active()) {
      watch.AfterTick();
      return;
    }
    aids.Apply();
    recorder.AfterTick();
    watch.AfterTick();
  };
  // The autopilot plays when asked; otherwise a menu left alone shows it off until the
  // player touches anything (never in the offline modes, which must stay repeatable).
  std::unique_ptr<headless::Autoplay> autoplay;
  if (opt.autoplay) autoplay = std::make_unique<headless::Autoplay>();
  app::IdleDemo demo;
  double frameDt = 0;
  loop.beforeTick = [&](long long frame) {
    if (watch.active()) {
      watch.BeforeTick();
      return;
    }
    if (autoplay) {
      autoplay->Drive(*engine, frame);
    } else if (!offline) {
      demo.BeforeTick(*engine, frame, frameDt, engine->input.queued() > 0);
    }
    recorder.BeforeTick(frameDt, fixedDt > 0);
  };
  // Real frame times in whole ticks, so a replay can give every frame its own.
  replay::TickClock ticks;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::vector<double> frameMs, tickMs, swapMs, allocs;
  double firstFrameMs = 0;  // from the start of main to the first frame on screen
  const AllocCounter allocCounter = opt.benchFrames > 0 ? FindAllocCounter() : nullptr;
  MeshTally tally;
  int rc = 0;
  while (true) {
    const auto begin = Clock::now();
    const unsigned long long allocsBefore = allocCounter ? allocCounter() : 0;
    if (!opt.screenshot.empty() && loop.frame() + 1 == opt.atFrame)
      device->CaptureNext(opt.screenshot);
    const double real = std::chrono::duration<double>(begin - last).count();
    last = begin;
    frameDt = watch.active() ? watch.FrameDt() : fixedDt > 0 ? fixedDt : ticks.Next(real);
    const app::FrameLoop::Step step = loop.Frame(frameDt);
    if (step == app::FrameLoop::Step::Quit) break;
    if (step == app::FrameLoop::Step::Idle) {
      // No busy loop while nobody looks; time does not jump on return.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      last = Clock::now();
      continue;
    }
    const long long frame = loop.frame();
    tickMs.push_back(loop.lastTickMs());
    swapMs.push_back(device->lastSwapMs());
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    if (frameMs.size() == 1)
      firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (allocCounter) allocs.push_back(static_cast<double>(allocCounter() - allocsBefore));
    if (opt.benchFrames > 0) tally.Add(device->stats().scene);
    if (frame == opt.atFrame && device->captured()) {
      if (!*device->captured()) {
        app::PrintError(app::kWindow, "cannot write '" + opt.screenshot + "'");
        rc = 1;
      }
      if (opt.benchFrames <= frame) break;
    }
    if (opt.benchFrames > 0 && frame >= opt.benchFrames) break;
    if (opt.frames && frame >= *opt.frames) break;
  }
  const long long frame = loop.frame();

  if (!opt.screenshot.empty() && frame < opt.atFrame) {
    app::PrintError(app::kWindow, "the run ended at frame " + std::to_string(frame) +
                                      ", before --at-frame " + std::to_string(opt.atFrame));
    rc = 1;
  }
  if (opt.benchFrames > 0) {
    tally.Print();  // before the summary, which stays the last line
    const auto& st = device->stats();
    std::printf(
        "{\"frames\": %zu, \"width\": %d, \"height\": %d, \"medianMs\": %.2f, \"p95Ms\": %.2f, "
        "\"firstFrameMs\": %.1f, "
        "\"tickMedianMs\": %.2f, \"swapMedianMs\": %.2f, "
        "\"drawCalls\": %d, \"triangles\": %lld, \"instances\": %d, \"particles\": %d, "
        "\"driverAllocsPerFrame\": %.0f, \"scene\": \"%dx%d\", \"context\": \"%s\"}\n",
        frameMs.size(), device->width(), device->height(), Percentile(frameMs, 0.5),
        Percentile(frameMs, 0.95), firstFrameMs, Percentile(tickMs, 0.5), Percentile(swapMs, 0.5),
        st.drawCalls(), st.scene.triangles, st.scene.instances, st.scene.particles,
        allocCounter ? Percentile(allocs, 0.5) : -1.0, st.sceneSize.width, st.sceneSize.height,
        device->contextName().c_str());
  }
  if (bo.checkGl) LOG_INFO("GL errors: ", device->glErrors(), " in ", frame, " frames");
  if (bo.checkGl && device->glErrors() > 0 && rc == 0) rc = 4;

  // The audio thread stops before the mixer it reads goes with the engine; the window
  // goes last.
  device->CloseAudio();
  recorder.Finish();
  engine->prefs.Flush();
  engine.reset();
  device.reset();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    app::PrintError(app::kWindow, std::string("stopped by an internal error: ") + e.what());
    return 1;
  }
}
