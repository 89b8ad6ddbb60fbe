#include "platform/web/web_backend.h"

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
  return canvas_.Open("#canvas", input, why) && MakeRenderer(why);
}

bool WebBackend::MakeRenderer(std::string& why) {
  presenter_ = std::make_unique<sdlgl::Presenter>();
  if (presenter_->Init(kFont)) return true;
  why = "the renderer cannot start (see the console)";
  return false;
}

platform::DeviceEvents WebBackend::PumpEvents(eng::Input& input) {
  const CanvasEvents ev = canvas_.Pump();
  leftPage_ = ev.focusLost;
  if (ev.focusLost) input.QueueFocusLost();
  // A lost context takes every GL object with it; a restored one starts empty.
  if (ev.contextRestored) {
    std::string why;
    if (!MakeRenderer(why)) LOG_ERROR(why);
  }
  platform::DeviceEvents out;
  out.hidden = ev.hidden || canvas_.contextLost() || !presenter_;
  return out;
}

void WebBackend::Present(const eng::Engine& e) {
  presenter_->Render(e, canvas_.width(), canvas_.height());
  if (checkGl_) sdlgl::CheckGlErrors("end of frame");
}

bool WebBackend::OpenAudio(eng::AudioMixer& mixer, std::string&) {
  InstallAudio(mixer);
  return true;  // it starts with the first tap; until then the mixer keeps its own clock
}

void WebBackend::CloseAudio() { UninstallAudio(); }

}  // namespace web
