/*
 * Runs the game on two stacked browser canvases, one WebGL 2 context for the scene and one for the
 * interface over it, and turns browser events into the game's input. Open creates both contexts
 * and registers the callbacks below with the Canvas as their user pointer; they pass each event to
 * its methods. Pointer and key events are queued on the input as they arrive, while restored
 * contexts are noted in events_ until Pump hands them over. Pump also refits the canvases to the
 * page through RefreshSize, which needs the input that Open stores.
 */
#include "platform/web/canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/presenter.h"

namespace web {

namespace {

// OnPointer receives these as int and takes whatever is neither kDown nor kMove as a release.
enum PointerKind { kDown, kMove, kUp };

struct KeyName {
  const char* code;
  eng::Key key;
};
// Physical keys (KeyboardEvent.code), so A, D, W, S sit where the hand expects them
// on any keyboard layout.
constexpr KeyName kKeys[] = {
    {"KeyA", eng::Key::A},           {"KeyD", eng::Key::D},
    {"KeyW", eng::Key::W},           {"KeyS", eng::Key::S},
    {"Escape", eng::Key::Escape},    {"Space", eng::Key::Space},
    {"Enter", eng::Key::Return},     {"NumpadEnter", eng::Key::Return},
    {"ArrowLeft", eng::Key::Left},   {"ArrowRight", eng::Key::Right},
    {"ArrowUp", eng::Key::Up},       {"ArrowDown", eng::Key::Down},
    {"BrowserBack", eng::Key::Back},
};

Canvas* Self(void* user) { return static_cast<Canvas*>(user); }

// Mouse and finger share one pointer, so a press is refused while a touch holds it, and OnTouch
// refuses a finger while the button is down. Returning EM_TRUE prevents the browser's default
// action for the event.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Canvas& c = *Self(user);
  const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0 || c.touchId >= 0 || c.mouseDown) return EM_FALSE;
      c.mouseDown = true;
      c.OnPointer(kDown, x, y);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (c.touchId >= 0) return EM_FALSE;
      c.OnPointer(kMove, x, y);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      // Leaving the canvas with the button held ends the press: its release would
      // never reach us.
      if (!c.mouseDown || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0)) return EM_FALSE;
      // Reached only for a press that was queued, so each release has its press; the release of a
      // refused press stops at the check above.
      c.mouseDown = false;
      c.OnPointer(kUp, x, y);
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

// An event can list fingers that did not change, hence the isChanged test. Later fingers are
// ignored: with finger 0 held, finger 1 queues nothing, and if 0 lifts first, 1 still does not
// take over, since only a new touch start sets touchId.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  Canvas& c = *Self(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // The first finger down is the primary pointer until it lifts.
      if (c.touchId >= 0 || c.mouseDown) continue;
      c.touchId = t.identifier;
      c.OnPointer(kDown, x, y);
    } else if (t.identifier == c.touchId) {
      const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      // Minus one means no finger; touch identifiers are not negative, so it matches none.
      if (ends) c.touchId = -1;
      c.OnPointer(ends ? kUp : kMove, x, y);
    }
  }
  return EM_TRUE;  // no scrolling, zooming or copied mouse events under a finger
}

// Whether the browser keeps its default action depends on the key alone, so a held arrow key does
// not scroll the page even though its repeats are not queued.
EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
  bool handled = false;
  Self(user)->OnKey(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat, handled);
  return handled ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden) Self(user)->OnFocusLost();
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  Self(user)->OnFocusLost();
  return EM_FALSE;
}

// A lost WebGL context is restored only if the default action of the loss event is prevented,
// which EM_TRUE does. The flag tells the contexts apart: false for the interface, true for the
// scene.
EM_BOOL OnGlLost(int, const void*, void* user) {
  Self(user)->OnContextLost(false);
  return EM_TRUE;  // we want it back
}

EM_BOOL OnGlRestored(int, const void*, void* user) {
  Self(user)->OnContextRestored(false);
  return EM_TRUE;
}

EM_BOOL OnSceneGlLost(int, const void*, void* user) {
  Self(user)->OnContextLost(true);
  return EM_TRUE;
}

EM_BOOL OnSceneGlRestored(int, const void*, void* user) {
  Self(user)->OnContextRestored(true);
  return EM_TRUE;
}

// A WebGL 2 context on the element `selector`, or 0.
int MakeContext(const char* selector, bool overlay) {
  EmscriptenWebGLContextAttributes a;
  // Fills in every field, so it has to come before the settings below.
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  // The scene opaque (an opaque canvas composites cheaper), with depth; the interface
  // over it transparent and premultiplied, as its blending leaves it, with none.
  a.alpha = overlay ? EM_TRUE : EM_FALSE;
  a.depth = overlay ? EM_FALSE : EM_TRUE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;  // as the window: the flat-shaded art needs none
  a.premultipliedAlpha = overlay ? EM_TRUE : EM_FALSE;
  // The interface kept from frame to frame, so a change is drawn over its own part only.
  a.preserveDrawingBuffer = overlay ? EM_TRUE : EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  // Handles are positive; anything else is a failure and becomes 0, which lets callers test the
  // result as a flag.
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector, &a);
  return ctx > 0 ? static_cast<int>(ctx) : 0;
}

}  // namespace

Canvas::~Canvas() {
  // Open sets input_ just before it registers the callbacks, so null means there are none to
  // remove.
  if (!input_) return;
  const char* t = selector_.c_str();
  // A null callback removes the one registered for that target and event. All of them go before
  // the contexts do, since a later event would call into a destroyed object.
  emscripten_set_mousedown_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseleave_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_webglcontextlost_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_webglcontextrestored_callback(t, nullptr, EM_TRUE, nullptr);
  const char* st = sceneSelector_.c_str();
  emscripten_set_webglcontextlost_callback(st, nullptr, EM_TRUE, nullptr);
  emscripten_set_webglcontextrestored_callback(st, nullptr, EM_TRUE, nullptr);
  if (context_) emscripten_webgl_destroy_context(context_);
  if (sceneContext_) emscripten_webgl_destroy_context(sceneContext_);
}

bool Canvas::Open(const char* selector, const char* sceneSelector, eng::Input& input,
                  std::string& error) {
  selector_ = selector;
  sceneSelector_ = sceneSelector;
  context_ = MakeContext(selector, true);
  // Stays 0 when the interface context failed, so the one test below covers both.
  sceneContext_ = context_ ? MakeContext(sceneSelector, false) : 0;
  if (!sceneContext_) {
    error = "this browser offers no WebGL 2";
    return false;
  }
  // glGetString asks the current context, and creating a context does not make it current. The
  // name logged is therefore that of the interface context.
  UseInterface();
  sdlgl::SetGles(true);
  const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  contextName_ = std::string(ver ? ver : "?") + " on " + (ren ? ren : "?");
  LOG_INFO("canvas: ", contextName_);

  // Has to be set before RefreshSize below, which passes the insets and screen size to it.
  input_ = &input;
  const char* t = selector;
  // Each callback keeps the address of this object, so the Canvas must stay where it is until its
  // destructor has run.
  emscripten_set_mousedown_callback(t, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(t, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(t, this, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(t, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_webglcontextlost_callback(t, this, EM_TRUE, OnGlLost);
  emscripten_set_webglcontextrestored_callback(t, this, EM_TRUE, OnGlRestored);
  emscripten_set_webglcontextlost_callback(sceneSelector, this, EM_TRUE, OnSceneGlLost);
  emscripten_set_webglcontextrestored_callback(sceneSelector, this, EM_TRUE, OnSceneGlRestored);
  RefreshSize();
  return true;
}

// GL calls go to whichever context is current, so drawing for one canvas must first select it here
// or in UseScene.
void Canvas::UseInterface() const { emscripten_webgl_make_context_current(context_); }
void Canvas::UseScene() const { emscripten_webgl_make_context_current(sceneContext_); }

// The lost flag clears at once, but the event waits in events_ until the next Pump, so the frame
// loop learns of it at a fixed point.
void Canvas::OnContextRestored(bool scene) {
  (scene ? sceneLost_ : lost_) = false;
  (scene ? events_.sceneContextRestored : events_.contextRestored) = true;
}

void Canvas::RefreshSize() {
  double cw = 0, ch = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cw, &ch);
  // A canvas with no layout size keeps its last good size, which also keeps the divisions below
  // from meeting zero.
  if (cw < 1 || ch < 1) return;
  double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  // Scaling both sides by this root makes their product kMaxPixels, so a large canvas loses
  // sharpness but keeps its shape. Where neither limit applies, 400 by 800 CSS pixels at a ratio
  // of 2 give 800 by 1600.
  ratio = std::min(ratio, std::sqrt(kMaxPixels / (cw * ch)));
  const int w = std::max(1, static_cast<int>(std::lround(cw * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(ch * ratio)));
  // Stored even when the pixel size is unchanged, because OnPointer scales by them.
  cssW_ = cw;
  cssH_ = ch;
  // Taken from the rounded sizes rather than from ratio, so insets and pointer positions match the
  // real buffer on each axis.
  const float sx = static_cast<float>(w / cw), sy = static_cast<float>(h / ch);
  insets_ = {static_cast<float>(cssInsets_[0]) * sy, static_cast<float>(cssInsets_[1]) * sx,
             static_cast<float>(cssInsets_[2]) * sy, static_cast<float>(cssInsets_[3]) * sx};
  input_->SetSafeInsets(
      {.left = insets_.left, .right = insets_.right, .top = insets_.top, .bottom = insets_.bottom});
  // Setting a canvas's size clears it even if the size is the same, which would wipe the interface
  // kept between frames. The insets are passed on before this check because they can change while
  // the size does not.
  if (w == w_ && h == h_) return;
  w_ = w;
  h_ = h;
  emscripten_set_canvas_element_size(selector_.c_str(), w_, h_);
  input_->SetScreenSize({static_cast<float>(w_), static_cast<float>(h_)});
  // The scene in the window's whole steps, so it looks as it does there.
  const sdlgl::PixelSize scene = sdlgl::SceneSize({w_, h_}, sdlgl::Presenter::kScenePixels).size;
  sceneW_ = scene.width;
  sceneH_ = scene.height;
  emscripten_set_canvas_element_size(sceneSelector_.c_str(), sceneW_, sceneH_);
}

// Takes CSS pixels in CSS order: top, right, bottom, left. They are only stored here; the next
// RefreshSize scales them and passes them on. A value of -5 becomes 0 and 500 becomes 200, while
// NaN and infinity become 0, as clamp alone would let NaN through.
void Canvas::SetInsets(double top, double right, double bottom, double left) {
  const double in[4] = {top, right, bottom, left};
  // A page's figure is outside input: nothing negative or absurd reaches the layout.
  for (int i = 0; i < 4; ++i)
    cssInsets_[i] = std::isfinite(in[i]) ? std::clamp(in[i], 0.0, 200.0) : 0;
}

void Canvas::OnPointer(int kind, double cssX, double cssY) {
  // CSS pixels from the canvas's top-left corner to drawing-buffer pixels, y up.
  const double sx = cssW_ > 0 ? w_ / cssW_ : 1, sy = cssH_ > 0 ? h_ / cssH_ : 1;
  // With 400 by 800 CSS pixels over a buffer of 800 by 1600, the point (100, 200) becomes x = 200
  // and y = 1600 - 400 = 1200.
  const eng::Vec2 p{static_cast<float>(cssX * sx), static_cast<float>(h_ - cssY * sy)};
  if (kind == kDown)
    input_->QueuePointerDown(p);
  else if (kind == kMove)
    input_->QueuePointerMove(p);
  else
    input_->QueuePointerUp(p);
}

void Canvas::OnKey(const char* code, bool down, bool repeat, bool& handled) {
  eng::Key k = eng::Key::Other;
  for (const KeyName& n : kKeys)
    if (std::strcmp(code, n.code) == 0) k = n.key;
  // The game's keys are ours (no scrolling on arrows or space); any other key keeps
  // its meaning to the browser (reload, zoom, ...) and still counts as "any key".
  handled = k != eng::Key::Other;
  // Comes after handled is set, so repeats are still kept from the browser.
  if (repeat) return;
  input_->QueueKey(k, down);
}

CanvasEvents Canvas::Pump() {
  RefreshSize();
  // Copied and then cleared, so each event is reported once. Hidden is instead asked for afresh,
  // and so stays true on every call while the page is hidden.
  CanvasEvents ev = events_;
  events_ = {};
  EmscriptenVisibilityChangeEvent vis{};
  ev.hidden = emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS && vis.hidden;
  return ev;
}

}  // namespace web
