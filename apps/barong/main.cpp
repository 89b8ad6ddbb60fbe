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

#include "content/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"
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

const char* kUsage =
    "usage: barong [--scene N] [--prefs-dir DIR] [--pref KEY=VALUE]... [--seed N]\n"
    "              [--log-level LEVEL] [--fullscreen] [--size WxH] [--dt S] [--input FILE]\n"
    "              [--screenshot FILE --at-frame N] [--bench-frames N] [--frames N]\n"
    "              [--check-gl] [--mute] [--no-ui] [--list-scenes]\n";

struct Options {
  std::optional<int> scene;
  std::string prefsDir;
  std::vector<headless::PrefAssignment> prefs;
  unsigned long long seed = 1;
  eng::LogLevel logLevel = eng::LogLevel::Info;
  bool fullscreen = false;
  int width = 540, height = 960;
  double dt = 0;  // 0: the real frame time
  std::string inputFile;
  std::string screenshot;
  long long atFrame = 0;
  long long benchFrames = 0;
  long long frames = 0;  // stop after this many (0: until the window closes)
  bool checkGl = false;
  bool mute = false;
  bool noUi = false;
  bool listScenes = false;
};

int Usage(const std::string& why) {
  std::fprintf(stderr, "barong: %s\n%s", why.c_str(), kUsage);
  return 2;
}

std::string ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string f = argv[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (f == "--fullscreen") {
      o.fullscreen = true;
    } else if (f == "--check-gl") {
      o.checkGl = true;
    } else if (f == "--mute") {
      o.mute = true;
    } else if (f == "--no-ui") {
      o.noUi = true;
    } else if (f == "--list-scenes") {
      o.listScenes = true;
    } else if (f == "--help" || f == "-h") {
      return "help";
    } else if (f == "--scene" || f == "--seed" || f == "--at-frame" || f == "--bench-frames" ||
               f == "--frames") {
      if (!value(v) || !headless::ParseInt(v, n) || n < 0) return f + " needs a whole number >= 0";
      if (f == "--scene") o.scene = static_cast<int>(n);
      if (f == "--seed") o.seed = static_cast<unsigned long long>(n);
      if (f == "--at-frame") o.atFrame = n;
      if (f == "--bench-frames") o.benchFrames = n;
      if (f == "--frames") o.frames = n;
    } else if (f == "--dt") {
      if (!value(v) || !headless::ParseDouble(v, o.dt) || o.dt <= 0 || o.dt > 1)
        return "--dt needs seconds in (0, 1]";
    } else if (f == "--size") {
      int w = 0, h = 0;
      char x = 0;
      std::istringstream in(value(v) ? v : "");
      if (!(in >> w >> x >> h) || x != 'x' || w < 64 || h < 64 || w > 8192 || h > 8192)
        return "--size needs WxH, e.g. 540x960";
      o.width = w;
      o.height = h;
    } else if (f == "--prefs-dir" || f == "--screenshot" || f == "--input") {
      if (!value(v) || v.empty()) return f + " needs a path";
      if (f == "--prefs-dir") o.prefsDir = v;
      if (f == "--screenshot") o.screenshot = v;
      if (f == "--input") o.inputFile = v;
    } else if (f == "--log-level") {
      if (!value(v) || !eng::ParseLogLevel(v, o.logLevel))
        return "--log-level needs one of error, warning, info, debug";
    } else if (f == "--pref") {
      headless::PrefAssignment p;
      std::string err;
      if (!value(v)) return "--pref needs KEY=VALUE";
      if (!headless::ParsePrefAssignment(v, p, err)) return err;
      o.prefs.push_back(p);
    } else {
      return "unknown option '" + f + "'";
    }
  }
  if (!o.screenshot.empty() && o.atFrame <= 0) return "--screenshot needs --at-frame N (N >= 1)";
  if (o.screenshot.empty() && o.atFrame > 0) return "--at-frame needs --screenshot FILE";
  return {};
}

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

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (std::string err = ParseArgs(argc, argv, opt); !err.empty()) {
    if (err == "help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    return Usage(err);
  }
  std::vector<headless::InputCommand> commands;
  if (!opt.inputFile.empty()) {
    std::ifstream in(opt.inputFile);
    if (!in) return Usage("cannot read '" + opt.inputFile + "'");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    if (!headless::ParseInputScript(text, commands, err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 2;
    }
  }

  auto& log = eng::GetLog();
  log.ClearSinks();
  log.AddSink(std::make_shared<eng::StderrSink>());
  log.SetLevel(opt.logLevel);

  auto engine = std::make_unique<eng::Engine>();
  content::RegisterScenes(*engine);
  if (opt.listScenes) {
    for (int i = 0; i < 64; ++i)
      if (engine->HasScene(i)) std::printf("%d\n", i);
    return 0;
  }
  int scene = -1;
  if (opt.scene) {
    if (!engine->HasScene(*opt.scene))
      return Usage("scene " + std::to_string(*opt.scene) + " is not in the scene table");
    scene = *opt.scene;
  } else {
    for (int i = 0; i < 64 && scene < 0; ++i)
      if (engine->HasScene(i)) scene = i;
    if (scene < 0) return Usage("the scene table is empty");
  }

  engine->prefs.Open(opt.prefsDir.empty() ? eng::Prefs::DefaultDir("barong") : opt.prefsDir);
  for (const auto& p : opt.prefs) {
    if (auto* f = std::get_if<float>(&p.value))
      engine->prefs.SetFloat(p.key, *f);
    else
      engine->prefs.SetInt(p.key, std::get<int>(p.value));
  }
  engine->prefs.Flush();
  engine->random.Seed(opt.seed);

  const bool offline = !opt.screenshot.empty() || opt.benchFrames > 0;
  sdlgl::WindowOptions wo;
  wo.width = opt.width;
  wo.height = opt.height;
  wo.fullscreen = opt.fullscreen;
  wo.vsync = !offline;  // measured and captured runs go as fast as they can
  auto window = std::make_unique<sdlgl::Window>();
  std::string why;
  if (!window->Open(wo, why)) {
    std::fprintf(stderr, "barong: cannot open the game window (%s)\n", why.c_str());
    return 3;
  }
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
  engine->LoadSceneNow(scene);

  // Captures default to a fixed step so frame N is the same picture on any machine.
  const double fixedDt = opt.dt > 0 ? opt.dt : (!opt.screenshot.empty() ? 1.0 / 60.0 : 0.0);
  headless::ScriptPlayer script(std::move(commands), fixedDt > 0 ? fixedDt : 1.0 / 60.0);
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
        std::fprintf(stderr, "barong: cannot write '%s'\n", opt.screenshot.c_str());
        rc = 1;
      }
      if (opt.benchFrames <= frame) break;
    }
    const auto swapBegin = Clock::now();
    window->Swap();
    swapMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - swapBegin).count());
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    if (opt.benchFrames > 0 && frame >= opt.benchFrames) break;
    if (opt.frames > 0 && frame >= opt.frames) break;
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
