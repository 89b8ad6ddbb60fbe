#pragma once
// The headless audio device: it plays nothing, but it keeps the mixer on the frame clock
// (voices advance by each frame's unscaled delta) and can listen to what would be heard,
// so runs and tests can read levels without a sound card.
#include <vector>

#include "engine/audio/audio.h"

namespace headless {

class SilentAudioDevice : public eng::Service {
 public:
  // Adds the device (and the mixer, if missing) to the engine; a second call returns
  // the same device.
  static SilentAudioDevice& Install(eng::Engine& e, int sampleRate = 44100);
  explicit SilentAudioDevice(int sampleRate) : sampleRate_(sampleRate) {}

  // When listening, every frame renders that frame's worth of sound (not advancing the
  // voices: the mixer's own hook does that) and keeps its peak and RMS.
  void SetListening(bool on) { listening_ = on; }
  float lastPeak() const { return peak_; }
  float lastRms() const { return rms_; }
  int sampleRate() const { return sampleRate_; }

  void EndFrame() override;

 private:
  int sampleRate_;
  bool listening_ = false;
  double owed_ = 0;  // fractional samples carried between frames
  float peak_ = 0, rms_ = 0;
  std::vector<float> buffer_;
};

}  // namespace headless
