#include "platform/sdl/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "platform/sdl/gl.h"

namespace sdlgl {

namespace {

// SDL keeps these attributes globally and reads them when the context is created, so each try sets
// all four and nothing carries over from the try before: ES asks for 3.0, core for 3.3. On failure
// out is null and SDL_GetError still holds the reason for Open to log.
bool TryContext(SDL_Window* w, bool es, bool debug, SDL_GLContext& out) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
  out = SDL_GL_CreateContext(w);
  return out != nullptr;
}

// Every path fills out and returns true, so Pump may pass an uninitialised key and ignore the
// result.
bool MapKey(SDL_Keycode k, eng::Key& out) {
  switch (k) {
    // The arrows steer as the letters do: the game reads A, D, W and S.
    case SDLK_a:
    case SDLK_LEFT:
      out = eng::Key::A;
      return true;
    case SDLK_d:
    case SDLK_RIGHT:
      out = eng::Key::D;
      return true;
    case SDLK_w:
    case SDLK_UP:
      out = eng::Key::W;
      return true;
    case SDLK_s:
    case SDLK_DOWN:
      out = eng::Key::S;
      return true;
    case SDLK_ESCAPE:
      out = eng::Key::Escape;
      return true;
    case SDLK_SPACE:
      out = eng::Key::Space;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = eng::Key::Return;
      return true;
    case SDLK_AC_BACK:
      out = eng::Key::Back;
      return true;
    default:
      out = eng::Key::Other;
      return true;  // still "any key"
  }
}

}  // namespace

Window::~Window() {
  // The context goes before its window. The null checks cover an Open that stopped partway.
  if (ctx_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(ctx_));
  if (win_) SDL_DestroyWindow(win_);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const WindowOptions& o, std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger is handled once, as a finger
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#if defined(__linux__) && !defined(__ANDROID__)
  // Asking the drivers one by one would only print their complaints.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "no display (set DISPLAY, or run under Xvfb)";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL falls back to drawing into memory when there is no display at all; a game
  // nobody can see is no game, unless that driver was asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "no display (set DISPLAY, or run under Xvfb)";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth in the window: the scene has a framebuffer of its own with depth, and a
  // window without one lets llvmpipe copy the scene and draw the interface as plain
  // rectangles instead of pixel by pixel.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The context profile must be chosen before the window on some drivers; ask for ES
  // first, then desktop core in a fresh window if ES is refused.
  SDL_GLContext ctx = nullptr;
  for (bool es : {true, false}) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    win_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            o.width, o.height, flags);
    if (!win_) {
      error = std::string("no window: ") + SDL_GetError();
      return false;
    }
    if (TryContext(win_, es, o.debugContext, ctx)) {
      es_ = es;
      break;
    }
    LOG_INFO("no OpenGL ", (es ? "ES 3.0" : "3.3 core"), " context: ", SDL_GetError());
    SDL_DestroyWindow(win_);
    win_ = nullptr;
  }
  if (!ctx) {
    error = "no OpenGL ES 3.0 or OpenGL 3.3 context on this display";
    return false;
  }
  ctx_ = ctx;
  SetGles(es_);
  std::string missing;
  if (!LoadGl(&SDL_GL_GetProcAddress, missing)) {
    error = "the OpenGL driver lacks " + missing;
    return false;
  }
  if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync)
    LOG_INFO("vertical sync unavailable: ", SDL_GetError());
  const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  contextName_ = std::string(ver ? ver : "?") + " on " + (ren ? ren : "?");
  LOG_INFO("window: ", SDL_GetCurrentVideoDriver(), ", ", contextName_);
  int depth = 0;
  if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth) == 0) hasDepth_ = depth > 0;
  RefreshSize();
  return true;
}

void Window::RefreshSize() {
  SDL_GetWindowSize(win_, &ww_, &wh_);
  SDL_GL_GetDrawableSize(win_, &dw_, &dh_);
}

// With a 540x960 window on a 1080x1920 drawable both scales are 2, so (100, 200) becomes (200,
// 1920 - 400) = (200, 1520). A window size of zero gives scale 1 instead of a division by zero.
eng::Vec2 Window::ToPixels(float wx, float wy) const {
  // Window units to drawable pixels (high-DPI screens), then y up from the bottom.
  const float sx = ww_ > 0 ? static_cast<float>(dw_) / ww_ : 1.f;
  const float sy = wh_ > 0 ? static_cast<float>(dh_) / wh_ : 1.f;
  return {wx * sx, static_cast<float>(dh_) - wy * sy};
}

WindowEvents Window::Pump(eng::Input& input) {
  WindowEvents ev;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        ev.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        input.QueueFocusLost();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          input.QueueFocusLost();
        // At once, so pointer events later in the same queue are scaled by the new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) ev.quit = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        eng::Key k;
        MapKey(e.key.keysym.sym, k);
        const bool down = e.type == SDL_KEYDOWN;
        input.QueueKey(k, down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (finger_ >= 0) break;
        mouseDown_ = true;
        input.QueuePointerDown(
            ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press that was passed on; one ignored because a finger was
        // down must not end the finger's press.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_)
          break;
        mouseDown_ = false;
        input.QueuePointerUp(
            ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
        input.QueuePointerMove(
            ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
        // The first finger down is the primary pointer until it lifts.
        if (finger_ >= 0 || mouseDown_) break;
        finger_ = static_cast<int64_t>(e.tfinger.fingerId);
        // SDL gives touches as fractions of the window, so 0.5 across 540 units is 270 before
        // ToPixels scales it.
        input.QueuePointerDown(ToPixels(e.tfinger.x * ww_, e.tfinger.y * wh_));
        break;
      case SDL_FINGERMOTION:
        if (static_cast<int64_t>(e.tfinger.fingerId) != finger_) break;
        input.QueuePointerMove(ToPixels(e.tfinger.x * ww_, e.tfinger.y * wh_));
        break;
      case SDL_FINGERUP:
        if (static_cast<int64_t>(e.tfinger.fingerId) != finger_) break;
        finger_ = -1;
        input.QueuePointerUp(ToPixels(e.tfinger.x * ww_, e.tfinger.y * wh_));
        break;
      default:
        break;
    }
  }
  RefreshSize();
  input.SetScreenSize({static_cast<float>(dw_), static_cast<float>(dh_)});
  return ev;
}

void Window::Swap() { SDL_GL_SwapWindow(win_); }

bool Window::hidden() const {
  const Uint32 f = SDL_GetWindowFlags(win_);
  return (f & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0 || dw_ <= 0 || dh_ <= 0;
}

// Call it before Swap, since the back buffer's contents are undefined afterwards. The cast comes
// first so that the size is multiplied in size_t, not int.
std::vector<uint8_t> Window::ReadPixels() const {
  std::vector<uint8_t> px(static_cast<size_t>(dw_) * dh_ * 4);
  // Rows must follow each other without padding, as px is sized for; an alignment of 8 would pad
  // rows of odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, dw_, dh_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL reads from the bottom row up; images are stored from the top.
  const size_t row = static_cast<size_t>(dw_) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in. Halving rounds down, so with 5 rows 0 and 4, then 1 and 3
  // trade places and row 2 stays.
  for (int y = 0; y < dh_ / 2; ++y) {
    uint8_t* a = px.data() + y * row;
    uint8_t* b = px.data() + (dh_ - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return px;
}

}  // namespace sdlgl
