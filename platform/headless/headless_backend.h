#pragma once
// The simulator's device: a 540 x 960 screen nobody sees, no events but the script's, no
// picture and no sound card.
#include "platform/backend.h"

namespace headless {

class HeadlessBackend : public platform::Backend {
 public:
  static constexpr float kWidth = 540, kHeight = 960;
  platform::DeviceEvents PumpEvents(eng::Input&) override { return {}; }
  void Present(const eng::Engine&) override {}
  bool OpenAudio(eng::AudioMixer&, std::string&) override { return true; }
  void CloseAudio() override {}
};

}  // namespace headless
