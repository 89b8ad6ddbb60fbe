// barong-floor: what a frame costs before the game draws anything. It opens the game's
// own window (the same SDL attributes and GL ES 3 context, through the same code), then
// only clears and swaps, timing each frame as the game times its own; the window
// benchmark runs it beside the game and states the game's frame as a multiple of it.
//   barong-floor [--size WxH] [--frames N]
// Prints one JSON line: frames, width, height, medianMs, p95Ms, context.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "platform/app/percentile.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/window.h"

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr, "barong-floor: %s (usage: barong-floor [--size WxH] [--frames N])\n",
               why.c_str());
  return 2;
}

// A whole number from 1 to `hi`, digits only.
bool ParseCount(const char* s, int hi, int& out) {
  if (!*s) return false;
  long v = 0;
  for (const char* p = s; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    if (v > hi) return false;
  }
  if (v < 1) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseSize(const std::string& s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  return ParseCount(s.substr(0, x).c_str(), 16384, w) &&
         ParseCount(s.substr(x + 1).c_str(), 16384, h);
}

}  // namespace

int Run(int argc, char** argv) {
  sdlgl::WindowOptions wo;
  wo.title = "barong-floor";
  wo.vsync = false;  // as the game's measured runs
  int frames = 900;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("barong-floor [--size WxH] [--frames N]: clears and swaps the game's window\n");
      return 0;
    }
    if (i + 1 >= argc) return Usage("'" + a + "' needs a value, or is not an option");
    const char* v = argv[++i];
    if (a == "--size") {
      if (!ParseSize(v, wo.width, wo.height))
        return Usage("--size: '" + std::string(v) + "' is not WxH");
    } else if (a == "--frames") {
      if (!ParseCount(v, 10'000'000, frames))
        return Usage("--frames: '" + std::string(v) + "' is not a positive whole number");
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }

  sdlgl::Window window;
  std::string why;
  if (!window.Open(wo, why)) {
    std::fprintf(stderr, "barong-floor: cannot open the window (%s)\n", why.c_str());
    return 3;
  }
  eng::Input input;
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  using Clock = std::chrono::steady_clock;
  for (int f = 0; f < frames; ++f) {
    const auto begin = Clock::now();
    if (window.Pump(input).quit) break;
    glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
    // The game's own sky colour at the horizon: any colour costs the same.
    glClearColor(0.98f, 0.84f, 0.66f, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Swap();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  std::printf(
      "{\"frames\": %zu, \"width\": %d, \"height\": %d, \"medianMs\": %.3f, \"p95Ms\": %.3f, "
      "\"context\": \"%s\"}\n",
      ms.size(), window.drawableWidth(), window.drawableHeight(), app::Percentile(ms, 0.5),
      app::Percentile(ms, 0.95), window.contextName().c_str());
  return 0;
}

int main(int argc, char** argv) {
  const int rc = Run(argc, argv);  // the window goes before SDL does
  SDL_Quit();
  return rc;
}
