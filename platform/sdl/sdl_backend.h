#pragma once
// The game window as a backend: the SDL window and its events, the renderer that draws
// the scene and the interface, the sound card. Screenshots and frame figures for the
// captured and measured runs.
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/window.h"

namespace sdlgl {

struct SdlBackendOptions {
  WindowOptions window;
  bool drawUi = true;
  bool drawWorld = true;
  bool checkGl = false;    // look for GL errors after every frame
  bool neverIdle = false;  // captured and measured runs draw even when nobody sees them
};

class SdlBackend : public platform::Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;  // the renderer, then the window, then SDL
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The window and its renderer; false with a one-line reason (no display, no GL 3
  // context, the renderer cannot start).
  bool Open(const SdlBackendOptions& o, std::string& why);

  platform::DeviceEvents PumpEvents(eng::Input& input) override;
  void Present(const eng::Engine& e) override;
  bool OpenAudio(eng::AudioMixer& mixer, std::string& why) override;
  void CloseAudio() override;

  // The next presented frame is saved as a PNG; captured() says whether it was written.
  void CaptureNext(const std::string& path) { capturePath_ = path; }
  std::optional<bool> captured() const { return captured_; }

  int width() const { return window_->drawableWidth(); }
  int height() const { return window_->drawableHeight(); }
  const std::string& contextName() const { return window_->contextName(); }
  const FrameStats& stats() const { return presenter_->stats(); }
  int glErrors() const { return glErrors_; }
  double lastSwapMs() const { return swapMs_; }

 private:
  SdlBackendOptions opt_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Presenter> presenter_;
  AudioDevice audio_;
  std::string capturePath_;
  std::optional<bool> captured_;
  int glErrors_ = 0;
  double swapMs_ = 0;
};

}  // namespace sdlgl
