#include "platform/web/web_backend.h"

#include <limits>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "platform/sdl/gl.h"
#include "platform/web/browser.h"

namespace web {

namespace {
constexpr const char* kFont = "/fonts/DejaVuSans.ttf";  // embedded in the module
}

bool WebBackend::Open(eng::Input& input, bool checkGl, std::string& why) {
  checkGl_ = checkGl;
  return canvas_.Open("#canvas", "#scene", input, why) && MakeScene(why) && MakeInterface(why);
}

bool WebBackend::MakeInterface(std::string& why) {
  canvas_.UseInterface();
  presenter_ = std::make_unique<sdlgl::Presenter>();
  presenter_->drawScene = false;
  presenter_->screenKeepsPixels = true;  // the canvas preserves its drawing buffer
  if (presenter_->Init(kFont)) return true;
  presenter_.reset();
  why = "the renderer cannot start (see the console)";
  return false;
}

bool WebBackend::MakeScene(std::string& why) {
  canvas_.UseScene();
  scene_ = std::make_unique<sdlgl::Presenter>();
  scene_->drawUi = false;
  // Its canvas is already the scene's size: drawn straight into it, at one step.
  scene_->scenePixels = std::numeric_limits<long long>::max();
  if (scene_->Init(std::unique_ptr<sdlgl::Font>())) return true;
  scene_.reset();
  why = "the renderer cannot start (see the console)";
  return false;
}

platform::DeviceEvents WebBackend::PumpEvents(eng::Input& input) {
  const CanvasEvents ev = canvas_.Pump();
  leftPage_ = ev.focusLost;
  if (ev.focusLost) input.QueueFocusLost();
  // A lost context takes every GL object with it; a restored one starts empty.
  // Each context's objects are let go with that context current.
  std::string why;
  if (ev.sceneContextRestored && !MakeScene(why)) LOG_ERROR(why);
  if (ev.contextRestored && !MakeInterface(why)) LOG_ERROR(why);
  platform::DeviceEvents out;
  out.hidden = ev.hidden || canvas_.contextLost() || !presenter_ || !scene_;
  return out;
}

void WebBackend::Present(const eng::Engine& e) {
  canvas_.UseScene();
  scene_->Render(e, canvas_.sceneWidth(), canvas_.sceneHeight());
  if (checkGl_) sdlgl::CheckGlErrors("end of the scene");
  canvas_.UseInterface();
  presenter_->Render(e, canvas_.width(), canvas_.height());
  if (checkGl_) sdlgl::CheckGlErrors("end of frame");
}

bool WebBackend::OpenAudio(eng::AudioMixer& mixer, std::string&) {
  InstallAudio(mixer);
  return true;  // it starts with the first tap; until then the mixer keeps its own clock
}

void WebBackend::CloseAudio() { UninstallAudio(); }

}  // namespace web
