/*
 * Crossfades music between two looping sources on one object kept across scene loads. PlayPiece
 * makes that object on demand and hands the request to FadeTo, which notes start and target
 * volumes and picks the live deck. Update then advances the fade, and Apply turns its progress
 * into volumes.
 */
#include "game/scenes/music_director.h"
#include "game/core/mixer_names.h"

#include <algorithm>
#include <cmath>

namespace game {

eng::Ref<MusicDirector> MusicDirector::instance;

void MusicDirector::PlayPiece(const eng::ClipRef& piece, float volume, float fadeSeconds) {
  if (!piece) return;
  if (!instance) {
    eng::ObjectRef o = eng::Eng().NewObject("MusicDirector");
    // The call through instance below relies on Awake having run by then, since Awake is what sets
    // it.
    o->AddComponent<MusicDirector>();
  }
  instance->FadeTo(piece, volume, fadeSeconds);
}

void MusicDirector::Awake() {
  instance = eng::Ref<MusicDirector>(this);
  eng::Eng().DontDestroyOnLoad(gameObject());
  for (auto& deck : decks_) {
    deck = eng::Ref<eng::AudioSource>(&object().AddComponent<eng::AudioSource>());
    deck->outputGroup = mixer::kMusicGroup;
    deck->loop = true;
    deck->volume = 0;
  }
}

eng::ClipRef MusicDirector::piece() const { return decks_[live_]->clip; }

void MusicDirector::FadeTo(const eng::ClipRef& piece, float volume, float seconds) {
  eng::AudioSource& live = *decks_[live_];
  // The volumes as they stand become the starting point, so a live deck caught halfway up moves on
  // from there.
  for (int d = 0; d < 2; ++d) from_[d] = decks_[d]->volume;
  fade_ = 0;
  fadeSeconds_ = std::max(seconds, 0.f);
  if (live.clip == piece && live.isPlaying()) {
    to_[live_] = volume;
    to_[1 - live_] = 0;
  } else {
    live_ = 1 - live_;
    eng::AudioSource& next = *decks_[live_];
    next.clip = piece;
    next.volume = from_[live_] = 0;
    next.Play();
    to_[live_] = volume;
    to_[1 - live_] = 0;
  }
  Apply();
}

void MusicDirector::Update() {
  fade_ += eng::Clock().unscaledDeltaTime;
  Apply();
}

void MusicDirector::Apply() {
  // A fade of zero length counts as finished at once, which also avoids a division by zero.
  const float k = fadeSeconds_ > 0 ? std::min(fade_ / fadeSeconds_, 1.f) : 1.f;
  // Equal power: the two pieces are unrelated, so their sum neither dips nor swells.
  const float rise = std::sin(k * 1.5707964f), fall = 1.f - std::cos(k * 1.5707964f);
  for (int d = 0; d < 2; ++d) {
    eng::AudioSource& deck = *decks_[d];
    // Halfway, rise is about 0.71 and fall about 0.29: a deck going from 0 to 0.5 and one going
    // from 0.5 to 0 both stand near 0.35.
    const float w = to_[d] >= from_[d] ? rise : fall;
    deck.volume = from_[d] + (to_[d] - from_[d]) * w;
    // Clearing the clip makes this run once per finished fade, though Apply goes on every frame.
    if (k >= 1.f && to_[d] <= 0.f && deck.clip) {
      deck.Stop();
      deck.clip = nullptr;
    }
  }
}

void SceneMusic::Start() { MusicDirector::PlayPiece(piece, volume); }

}  // namespace game
