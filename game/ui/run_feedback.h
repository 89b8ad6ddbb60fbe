#pragma once
// What the player hears and sees of the run's events: a sound for each action, the
// Celuluk struck (a flash and a burst on him, his bar's notch falling with a shake), the
// "Lompat!" cue of his first charges, the red edge of a hit and the fight's music. It
// reads the run (the hero, the Celuluk, the counters, the panels) after every frame's
// updates and never writes to it, so no run plays differently for it.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "engine/ui/widgets.h"

namespace game {

class Celuluk;

class RunFeedback : public eng::Component {
  ENG_COMPONENT(RunFeedback)
 public:
  static eng::Ref<RunFeedback> instance;

  struct Sound {
    eng::ClipRef clip;
    float volume = 1.f;
  };
  // Through the effects group, so the effects slider governs each.
  Sound laneSound, jumpSound, slideSound, landSound, savedSound, gongSound, shieldSound,
      bossHitSound, bossEnterSound, winSound, loseSound;
  eng::ClipRef fightMusic, afterFightMusic;
  float fightVolume = 0.5f, afterFightVolume = 0.4f;

  eng::Ref<eng::Image> hitFlash;        // over the whole view, red at the edges
  eng::ObjectRef jumpCue;               // "Lompat!", shown and hidden
  eng::Ref<eng::Text> jumpCueText;      // its letters, which throb
  eng::ObjectRef bossBar;               // shakes as a notch falls
  eng::Ref<eng::Image> fallingNotch;    // the notch he lost, dropping off the bar
  eng::ParticleEffectRef strikeEffect;  // the burst on him
  int cuedCharges = 3;                  // the first charges of a fight show the cue

  static constexpr float kFlashSeconds = 0.35f;
  static constexpr float kStruckSeconds = 0.6f;

  // The gong piece is taken in its own trigger, with nothing left to read afterwards.
  static void GongPieceTaken();
  static void Play(const Sound& s);

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void WatchHero();
  void WatchBoss();
  void WatchRun();
  void Animate(float dt);
  void Struck(Celuluk& boss);
  void RestoreBossColours();
  void MoveBar(float dx);

  // Last frame's readings.
  bool seen_ = false;
  int lane_ = 0;
  float rise_ = 0;
  bool grounded_ = true, jumped_ = false, sliding_ = false, immune_ = false;
  int lives_ = 0, saved_ = 0, bossHealth_ = 0;
  bool tutorialHit_ = false, spawned_ = false, fighting_ = false, charging_ = false;
  bool dead_ = false, won_ = false, lossHeard_ = false;
  int charges_ = 0;
  eng::Ref<Celuluk> boss_;

  // What is showing.
  float flash_ = 0;   // seconds left of the red edge
  float struck_ = 0;  // seconds left of the strike's flash, shake and falling notch
  bool barMoved_ = false;
  float barMin_ = 0, barMax_ = 0;
  struct Tint {
    eng::Ref<eng::Renderer> renderer;
    eng::Color colour;
  };
  std::vector<Tint> tints_;  // the Celuluk's own colours while he flashes
  eng::Ref<eng::ParticleSystem> burst_;
};

}  // namespace game
