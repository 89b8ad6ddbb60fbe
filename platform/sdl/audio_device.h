#pragma once
// The sound card: SDL's audio callback pulls the engine's mix.
#include <cstdint>
#include <string>

namespace eng {
class AudioMixer;
}

namespace sdlgl {

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The mixer must outlive the device (Close() first). False when there is no sound
  // card; the game runs on silently and the mixer keeps its own clock.
  bool Open(eng::AudioMixer& mixer, std::string& error);
  void Close();
  int sampleRate() const { return rate_; }

 private:
  static void Callback(void* user, uint8_t* stream, int len);
  uint32_t dev_ = 0;
  eng::AudioMixer* mixer_ = nullptr;
  int rate_ = 0, channels_ = 0;
};

}  // namespace sdlgl
