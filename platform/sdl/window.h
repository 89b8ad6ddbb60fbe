#pragma once
// The game window: an SDL window with an OpenGL ES 3.0 context (desktop GL 3.3 core
// when ES is not offered), the device's events turned into the runtime's input, and
// the frame's end (swap, or a nap while nobody can see the window).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input.h"

struct SDL_Window;

namespace sdlgl {

struct WindowOptions {
  std::string title = "Barong: Galungan Run";
  int width = 540, height = 960;  // portrait, in window units
  bool fullscreen = false;
  bool vsync = true;
  bool debugContext = false;
};

// What happened this frame besides input (focus loss and the back key are input: the
// game pauses itself on them).
struct WindowEvents {
  bool quit = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with a one-line reason (no display, no GL 3 context, ...).
  bool Open(const WindowOptions& o, std::string& error);
  // Feeds the frame's events to `input` (pointer in drawable pixels, origin lower-left).
  WindowEvents Pump(eng::Input& input);
  void Swap();
  // Nobody can see the window: the loop should sleep instead of drawing.
  bool hidden() const;
  int drawableWidth() const { return dw_; }
  int drawableHeight() const { return dh_; }
  bool gles() const { return es_; }
  // Whether the driver gave the window's framebuffer a depth buffer after all.
  bool hasDepth() const { return hasDepth_; }
  const std::string& contextName() const { return contextName_; }
  // The back buffer as RGBA rows from the top.
  std::vector<uint8_t> ReadPixels() const;

 private:
  void RefreshSize();
  eng::Vec2 ToPixels(float wx, float wy) const;

  SDL_Window* win_ = nullptr;
  void* ctx_ = nullptr;
  int ww_ = 0, wh_ = 0, dw_ = 0, dh_ = 0;
  bool es_ = true;
  bool hasDepth_ = false;
  bool mouseDown_ = false;
  int64_t finger_ = -1;  // the touch that is the primary pointer
  std::string contextName_;
};

}  // namespace sdlgl
