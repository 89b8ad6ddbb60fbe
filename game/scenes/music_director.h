#pragma once
// The music across scenes: one object that outlives every scene load, with two voices on
// the music group, so a new piece fades in as the old one fades out, across a load too.
// It moves only its own voices' volumes; the player's music volume stays the mixer's.
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace game {

class MusicDirector : public eng::Component {
  ENG_COMPONENT(MusicDirector)
 public:
  static eng::Ref<MusicDirector> instance;
  static constexpr float kFadeSeconds = 1.5f;

  // Over to `piece` at `volume` in `fadeSeconds` of real time (pauses do not hold a fade
  // up); the piece already playing only moves to the new volume. Makes the director the
  // first time, wherever the game started.
  static void PlayPiece(const eng::ClipRef& piece, float volume, float fadeSeconds = kFadeSeconds);
  eng::ClipRef piece() const;  // what plays, or fades in; null before the first piece

  void Awake() override;
  void Update() override;

 private:
  void FadeTo(const eng::ClipRef& piece, float volume, float seconds);
  void Apply();
  eng::Ref<eng::AudioSource> decks_[2];
  float from_[2]{}, to_[2]{};
  int live_ = 0;
  float fade_ = 0, fadeSeconds_ = 0;
};

// A scene's own piece, asked of the director as the scene starts.
class SceneMusic : public eng::Component {
  ENG_COMPONENT(SceneMusic)
 public:
  eng::ClipRef piece;
  float volume = 0.5f;
  void Start() override;
};

}  // namespace game
