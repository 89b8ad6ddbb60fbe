/*
 * Opens an SDL playback device whose callback, on SDL's audio thread, pulls samples from the
 * mixer. Open fills in the shared fields before it starts playback, and Close stops the callback
 * before it lets go of the mixer.
 */
#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/audio.h"

namespace sdlgl {

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(eng::AudioMixer& mixer, std::string& error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  mixer_ = &mixer;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // ~23 ms: low enough for a coin's ping to feel immediate
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (dev_ == 0) {
    error = SDL_GetError();
    mixer_ = nullptr;
    return false;
  }
  // SDL opens a device paused, so these are set before the first callback. Rate and channels may
  // differ from the request; the format may not, so the callback can count on floats.
  rate_ = have.freq;
  channels_ = have.channels;
  SDL_PauseAudioDevice(dev_, 0);
  return true;
}

void AudioDevice::Close() {
  if (dev_) {
    SDL_CloseAudioDevice(dev_);  // waits for a callback in progress
    dev_ = 0;
    if (mixer_) mixer_->SetDeviceClock(false);  // the frame clock takes over again
  }
  mixer_ = nullptr;
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* user, uint8_t* stream, int len) {
  auto* self = static_cast<AudioDevice*>(user);
  // len is in bytes: 8192 bytes of stereo floats make 1024 frames. The max keeps a channel count
  // of zero from dividing.
  const int frames = len / static_cast<int>(sizeof(float)) / std::max(self->channels_, 1);
  if (!self->mixer_) {
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  self->mixer_->Mix(reinterpret_cast<float*>(stream), frames, self->rate_, self->channels_);
}

}  // namespace sdlgl
