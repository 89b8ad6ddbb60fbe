#pragma once
// The audio applier: lives across every scene load and, as the first scene starts,
// starts the audio settings, which put the saved volumes on the mixer.
#include "engine/core/engine.h"

namespace game {

class MusicPlayer : public eng::Component {
  ENG_COMPONENT(MusicPlayer)
 public:
  void Awake() override;
  void Start() override;
};

}  // namespace game
