#pragma once
// The browser page as a backend: the canvas and its events, the window's renderer on
// WebGL 2, Web Audio. The browser drives the frames; nothing here loops.
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/presenter.h"
#include "platform/web/canvas.h"

namespace web {

class WebBackend : public platform::Backend {
 public:
  // The canvas ("#canvas"), its input going to `input`, and the renderer with the font
  // the module carries; false with a one-line reason.
  bool Open(eng::Input& input, bool checkGl, std::string& why);

  platform::DeviceEvents PumpEvents(eng::Input& input) override;
  void Present(const eng::Engine& e) override;
  bool OpenAudio(eng::AudioMixer& mixer, std::string& why) override;
  void CloseAudio() override;

  const Canvas& canvas() const { return canvas_; }
  // The safe-area insets over the canvas, in CSS pixels (the page measures them).
  void SetInsets(double top, double right, double bottom, double left) {
    canvas_.SetInsets(top, right, bottom, left);
  }
  // Whether the last frame drew the interface (else it was as before, and left alone).
  bool interfaceDrawn() const { return presenter_ && presenter_->stats().uiDrawn; }
  // How much of the canvas it was drawn over, as a share of it.
  double interfaceShare() const {
    const double all = static_cast<double>(canvas_.width()) * canvas_.height();
    return interfaceDrawn() && all > 0 ? presenter_->stats().uiPixels / all : 0.0;
  }
  // What the last frame's 3-D scene drew.
  const sdlgl::DrawStats* sceneStats() const { return scene_ ? &scene_->stats().scene : nullptr; }
  // The page was hidden or lost focus since the last frame (the saves go to the storage).
  bool leftPage() const { return leftPage_; }

 private:
  bool MakeInterface(std::string& why);
  bool MakeScene(std::string& why);

  Canvas canvas_;
  // Each in its own canvas's context: the interface's, and the scene's under it.
  std::unique_ptr<sdlgl::Presenter> presenter_, scene_;
  bool checkGl_ = false;
  bool leftPage_ = false;
};

}  // namespace web
