// barong: the game in a window. SDL2 with OpenGL ES 3 (desktop GL 3.3 core as the
// fallback), the runtime ticking with the real frame time, then the scene and the
// interface drawn over it.
#include <SDL.h>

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
#include <vector>

#include "content/legacy/workshop.h"
#include "content/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "game/legacy/show_fps.h"
#include "platform/app/ad_network.h"
#include "platform/app/startup.h"
#include "platform/headless/script_player.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/font.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#if __has_include("game/ui/ui_manager.h")
#include "game/ui/ui_manager.h"
#define BARONG_HAS_HUD 1
#endif

namespace {

bool InPlay() {
  auto gm = game::GameManager::instance.get();
  return gm && gm->state() == game::GameState::Play;
}

// The HUD's pause: the same as its pause button.
void PauseFromHud(eng::Engine& e) {
#ifdef BARONG_HAS_HUD
  if (!InPlay()) return;
  if (auto* hud = game::UIManager::instance.get())
    e.Invoke(*hud, "Pause", [](eng::Component& c) { static_cast<game::UIManager&>(c).Pause(); });
#else
  (void)e;
#endif
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i =
      std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

int Run(int argc, char** argv) {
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
  sdlgl::WindowOptions wo;
  wo.width = opt.size.width;
  wo.height = opt.size.height;
  wo.fullscreen = opt.fullscreen;
  wo.vsync = !offline;  // measured and captured runs go as fast as they can
  auto window = std::make_unique<sdlgl::Window>();
  std::string why;
  if (!window->Open(wo, why)) {
    std::fprintf(stderr, "barong: cannot open the game window (%s)\n", why.c_str());
    return 3;
  }
  // Only a game that can show itself stores the --pref values.
  if (auto rc = startup.OpenPrefs(engine->prefs)) return *rc;
  engine->random.Seed(opt.seed);

  auto presenter = std::make_unique<sdlgl::Presenter>();
  presenter->drawUi = !opt.noUi;
  if (!presenter->Init(sdlgl::FindFont())) {
    std::fprintf(stderr, "barong: the renderer cannot start (see the log above)\n");
    return 3;
  }
#ifdef NDEBUG
  const bool checkGl = opt.checkGl;
#else
  const bool checkGl = true;  // debug builds look for GL errors every frame
#endif

  sdlgl::AudioDevice audio;
  if (!opt.mute && !offline) {
    if (!audio.Open(eng::AudioMixer::Get(), why)) LOG_INFO("no sound: ", why);
  }

  engine->input.SetScreenSize(
      {static_cast<float>(window->drawableWidth()), static_cast<float>(window->drawableHeight())});
  // Captures default to a fixed step so frame N is the same picture on any machine.
  const double fixedDt = opt.dt ? *opt.dt : (!opt.screenshot.empty() ? 1.0 / 60.0 : 0.0);
  app::InstallAdNetwork(opt, fixedDt > 0);
  engine->LoadSceneNow(scene);
  // Kept over scene loads; a scene with a frame-rate label of its own needs no second.
  if (opt.showFps && !engine->FindObjectOfType<game::showFPS>())
    engine->DontDestroyOnLoad(content::legacy::BuildFpsOverlay());

  headless::ScriptPlayer script(startup.TakeCommands(), startup.scriptDt(), "barong");
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::vector<double> frameMs, tickMs, swapMs;
  long long frame = 0;
  int glErrors = 0;
  bool wasHidden = false;
  int rc = 0;
  while (true) {
    const auto begin = Clock::now();
    const sdlgl::WindowEvents ev = window->Pump(engine->input);
    if (ev.quit) break;
    if (ev.backPressed || ev.focusLost) PauseFromHud(*engine);
    if (window->hidden() && !offline) {
      // Nobody sees it: no drawing, no ticking, no busy loop. The game paused itself
      // when it lost focus; time does not jump on return (the clock restarts).
      wasHidden = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    if (wasHidden) {
      wasHidden = false;
      last = Clock::now();
    }
    ++frame;
    script.Deliver(*engine, frame);
    const auto now = Clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    const auto tickBegin = Clock::now();
    engine->Tick(static_cast<float>(fixedDt > 0 ? fixedDt : real));
    tickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - tickBegin).count());
    if (engine->quitRequested()) break;
    presenter->Render(*engine, window->drawableWidth(), window->drawableHeight());
    if (checkGl) glErrors += sdlgl::CheckGlErrors("end of frame");
    if (!opt.screenshot.empty() && frame == opt.atFrame) {
      const auto px = window->ReadPixels();
      if (!sdlgl::WritePng(opt.screenshot, window->drawableWidth(), window->drawableHeight(), px)) {
        app::PrintError(app::kWindow, "cannot write '" + opt.screenshot + "'");
        rc = 1;
      }
      if (opt.benchFrames <= frame) break;
    }
    const auto swapBegin = Clock::now();
    window->Swap();
    swapMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - swapBegin).count());
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    if (opt.benchFrames > 0 && frame >= opt.benchFrames) break;
    if (opt.frames && frame >= *opt.frames) break;
  }

  if (!opt.screenshot.empty() && frame < opt.atFrame) {
    app::PrintError(app::kWindow, "the run ended at frame " + std::to_string(frame) +
                                      ", before --at-frame " + std::to_string(opt.atFrame));
    rc = 1;
  }
  if (opt.benchFrames > 0) {
    const auto& st = presenter->stats();
    std::printf(
        "{\"frames\": %zu, \"width\": %d, \"height\": %d, \"medianMs\": %.2f, \"p95Ms\": %.2f, "
        "\"tickMedianMs\": %.2f, \"swapMedianMs\": %.2f, "
        "\"drawCalls\": %d, \"triangles\": %lld, \"instances\": %d, \"particles\": %d, "
        "\"context\": \"%s\"}\n",
        frameMs.size(), window->drawableWidth(), window->drawableHeight(), Percentile(frameMs, 0.5),
        Percentile(frameMs, 0.95), Percentile(tickMs, 0.5), Percentile(swapMs, 0.5), st.drawCalls(),
        st.scene.triangles, st.scene.instances, st.scene.particles, window->contextName().c_str());
  }
  if (checkGl) LOG_INFO("GL errors: ", glErrors, " in ", frame, " frames");
  if (checkGl && glErrors > 0 && rc == 0) rc = 4;

  // The audio thread stops before the mixer it reads goes with the engine.
  audio.Close();
  engine->prefs.Flush();
  presenter.reset();
  engine.reset();
  window.reset();
  SDL_Quit();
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
