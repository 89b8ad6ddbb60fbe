#pragma once
// The seam between the game and a device. The SDL window, the headless simulator and the
// browser each implement it; everything above it is shared. Nothing here owns or blocks
// the loop: whoever drives frames (a while loop, or the browser's frame callback) calls
// app::FrameLoop::Frame once per frame, which calls these.
#include <string>

namespace eng {
class Engine;
class Input;
class AudioMixer;
}  // namespace eng

namespace platform {

struct DeviceEvents {
  bool quit = false;    // the window was closed
  bool hidden = false;  // nobody can see the game: no tick, no picture this time
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The device's events since the last call into `input`: keys, the pointer in pixels
  // with the origin lower-left, the screen size, focus loss.
  virtual DeviceEvents PumpEvents(eng::Input& input) = 0;
  // Shows the frame just ticked.
  virtual void Present(const eng::Engine& e) = 0;
  // Starts pulling the mixer's sound; false with a reason when there is no device (the
  // game runs on silently, the mixer keeps its own clock). The mixer outlives the device.
  virtual bool OpenAudio(eng::AudioMixer& mixer, std::string& why) = 0;
  // Stops pulling sound; called before the mixer goes.
  virtual void CloseAudio() = 0;
};

}  // namespace platform
