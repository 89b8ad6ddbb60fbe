#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>

#include "platform/sdl/font.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/screenshot.h"

namespace sdlgl {

SdlBackend::~SdlBackend() {
  audio_.Close();
  presenter_.reset();  // GL objects go while their context lives
  window_.reset();
  SDL_Quit();
}

bool SdlBackend::Open(const SdlBackendOptions& o, std::string& why) {
  opt_ = o;
  // Before any window: a game that cannot write a word does not start.
  std::unique_ptr<Font> font = LoadFirstUsable(FontCandidates(), why);
  if (!font) return false;
  window_ = std::make_unique<Window>();
  if (!window_->Open(o.window, why)) {
    why = "cannot open the game window (" + why + ")";
    return false;
  }
  presenter_ = std::make_unique<Presenter>();
  presenter_->drawUi = o.drawUi;
  presenter_->drawWorld = o.drawWorld;
  presenter_->screenHasDepth = window_->hasDepth();
  if (!presenter_->Init(std::move(font))) {
    why = "the renderer cannot start (see the log above)";
    return false;
  }
  return true;
}

platform::DeviceEvents SdlBackend::PumpEvents(eng::Input& input) {
  platform::DeviceEvents ev;
  ev.quit = window_->Pump(input).quit;
  // Nobody sees it: no drawing, no ticking (the game paused itself when it lost focus).
  ev.hidden = window_->hidden() && !opt_.neverIdle;
  return ev;
}

void SdlBackend::Present(const eng::Engine& e) {
  presenter_->Render(e, width(), height());
  if (opt_.checkGl) glErrors_ += CheckGlErrors("end of frame");
  if (!capturePath_.empty()) {
    // Read before the swap, because the back buffer's contents are undefined after it. Clearing
    // the path makes one request save one frame.
    captured_ = WritePng(capturePath_, width(), height(), window_->ReadPixels());
    capturePath_.clear();
  }
  // Only the swap is timed, so waiting for vertical sync shows up here.
  const auto begin = std::chrono::steady_clock::now();
  window_->Swap();
  swapMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

bool SdlBackend::OpenAudio(eng::AudioMixer& mixer, std::string& why) {
  return audio_.Open(mixer, why);
}

void SdlBackend::CloseAudio() { audio_.Close(); }

}  // namespace sdlgl
