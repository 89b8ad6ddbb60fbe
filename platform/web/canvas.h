#pragma once
// The page's canvas: a WebGL 2 context (the GL ES 3 renderer runs on it unchanged),
// its drawing-buffer size following the page, and touch, mouse and keys turned into
// the runtime's input (a touch is the primary pointer, origin lower left). The 3-D scene
// has a canvas of its own under it, fewer pixels stretched by the browser to the same
// place: in software WebGL a pass over every pixel of the screen to scale it up costs
// several times a whole frame of the page's floor, and the browser scales a canvas as it
// puts it on the page anyway. The interface canvas is transparent where it draws nothing.
#include <string>

#include "engine/core/input.h"

namespace web {

// What happened since the last frame besides input.
struct CanvasEvents {
  bool focusLost = false;             // the page was hidden or the window lost focus
  bool hidden = false;                // nobody sees the page right now
  bool contextRestored = false;       // the interface's GL resources must be made again
  bool sceneContextRestored = false;  // the scene's
};

class Canvas {
 public:
  Canvas() = default;
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // `selector` is the canvas element ("#canvas"), `sceneSelector` the scene's under it.
  // Input goes to `input` from now on; it must outlive the canvas. False with a reason
  // when the browser has no WebGL 2.
  bool Open(const char* selector, const char* sceneSelector, eng::Input& input, std::string& error);
  // Follows the page's size, hands over the events gathered since the last call.
  CanvasEvents Pump();
  int width() const { return w_; }
  int height() const { return h_; }
  double cssWidth() const { return cssW_; }
  double cssHeight() const { return cssH_; }
  // The scene canvas's drawing buffer: the screen's size divided by a whole step.
  int sceneWidth() const { return sceneW_; }
  int sceneHeight() const { return sceneH_; }
  bool contextLost() const { return lost_ || sceneLost_; }
  // Makes the interface's or the scene's context the one GL calls go to.
  void UseInterface() const;
  void UseScene() const;
  const std::string& contextName() const { return contextName_; }

  // The screen's safe-area insets (notch, rounded corners, gesture bar) over the canvas,
  // in CSS pixels; in drawing-buffer pixels below.
  void SetInsets(double top, double right, double bottom, double left);
  struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
  };
  const Insets& insets() const { return insets_; }

  // A phone's own pixel ratio, up to 3, so text and edges are as sharp as its screen;
  // the buffer's size is held to what a 3x phone of 412 x 915 CSS pixels has, which a
  // desktop window of a few thousand pixels would go far past.
  static constexpr double kMaxPixelRatio = 3.0;
  static constexpr double kMaxPixels = 1236.0 * 2745.0;

  // Event plumbing; public for the C callbacks only.
  void OnPointer(int kind, double cssX, double cssY);
  void OnKey(const char* code, bool down, bool repeat, bool& handled);
  void OnFocusLost() { events_.focusLost = true; }
  void OnContextLost(bool scene) { (scene ? sceneLost_ : lost_) = true; }
  void OnContextRestored(bool scene);
  bool mouseDown = false;
  long touchId = -1;  // the touch that is the primary pointer

 private:
  void RefreshSize();

  std::string selector_;
  eng::Input* input_ = nullptr;
  std::string sceneSelector_;
  int context_ = 0, sceneContext_ = 0;
  int w_ = 0, h_ = 0, sceneW_ = 0, sceneH_ = 0;
  double cssW_ = 0, cssH_ = 0;
  double cssInsets_[4] = {0, 0, 0, 0};  // top, right, bottom, left
  Insets insets_;
  bool lost_ = false, sceneLost_ = false;
  CanvasEvents events_;
  std::string contextName_;
};

}  // namespace web
