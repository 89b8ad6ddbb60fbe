#pragma once
// Audio: clips as PCM buffers, a mixer of groups with exposed decibel parameters,
// sources, and a small synthesiser for clips made in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float length() const { return sampleRate ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// Groups form a tree under "Master"; a group's gain is the product down its chain.
class AudioMixer : public Service {
 public:
  static AudioMixer& Get();
  AudioMixer();  // "Master" with "Music" and "SFX" under it
  void AddGroup(const std::string& name, const std::string& parent);
  void ExposeParameter(const std::string& param, const std::string& group);  // volume in dB
  bool SetFloat(const std::string& param, float decibels);
  bool GetFloat(const std::string& param, float& decibels) const;
  float GroupGain(const std::string& group) const;  // linear
};

class AudioSource : public Component {
  ENG_COMPONENT(AudioSource)
 public:
  ClipRef clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.f;
  std::string outputGroup = "SFX";
  void Play();
  void Stop();
  void PlayOneShot(ClipRef c, float volumeScale = 1.f);
  bool isPlaying() const;
};

}  // namespace eng
