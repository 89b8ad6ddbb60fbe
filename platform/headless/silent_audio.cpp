/*
 * Registers a mixer and a soundless device as engine services, then measures levels in EndFrame
 * while listening is on. EndFrame finds the mixer through the current engine and keeps the last
 * levels when there is none.
 */
#include "platform/headless/silent_audio.h"

#include <algorithm>
#include <cmath>

namespace headless {

SilentAudioDevice& SilentAudioDevice::Install(eng::Engine& e, int sampleRate) {
  eng::AudioMixer* m = e.GetService<eng::AudioMixer>();
  if (!m) m = &e.AddService<eng::AudioMixer>();
  m->SetDeviceClock(false);
  // A device already present keeps its own rate, and the argument is ignored.
  if (auto* d = e.GetService<SilentAudioDevice>()) return *d;
  return e.AddService<SilentAudioDevice>(sampleRate > 0 ? sampleRate : 44100);
}

void SilentAudioDevice::EndFrame() {
  if (!listening_) return;
  eng::Engine* e = eng::Engine::CurrentOrNull();
  auto* m = e ? e->GetService<eng::AudioMixer>() : nullptr;
  if (!m) return;
  // At 44100 Hz a frame of 1/64 s owes 689.0625 samples: 689 are rendered and 0.0625 is carried,
  // which adds up to one extra sample every 16 frames.
  owed_ += e->time.unscaledDeltaTime * sampleRate_;
  int frames = static_cast<int>(owed_);
  owed_ -= frames;
  buffer_.resize(static_cast<size_t>(frames));
  m->Peek(buffer_.data(), frames, sampleRate_);
  double sum = 0;
  float peak = 0;
  for (float x : buffer_) {
    sum += double(x) * x;
    peak = std::max(peak, std::abs(x));
  }
  peak_ = peak;
  rms_ = frames > 0 ? static_cast<float>(std::sqrt(sum / frames)) : 0.f;
}

}  // namespace headless
