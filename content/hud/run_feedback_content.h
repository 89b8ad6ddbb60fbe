#pragma once
// The run's feedback (sounds, the red edge of a hit, the "Lompat!" cue, the Celuluk
// struck) and the fight's music, set up beside the HUD.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {
class UIManager;
}

namespace content {

// Every effect of a run and the level it plays at through the effects group, 0..1: the
// moves quiet, since they come every second; the run's events louder. "coin" is the
// hero's own source, "hit" the obstacles', "click" every button's.
struct EffectLevel {
  const char* clip;
  float volume;
};
const std::vector<EffectLevel>& RunEffectLevels();
float RunEffectLevel(const std::string& clip);  // 1 for a clip not listed
// Room on the master bus for the music, a run of coins and a hit all at once; the
// limiter catches what still goes over.
inline constexpr float kMasterHeadroomDb = -6.f;
// The music's levels on its own voice (the player's music volume comes on top).
inline constexpr float kMenuMusicLevel = 0.5f, kRunMusicLevel = 0.6f, kFightMusicLevel = 0.6f,
                       kAfterFightMusicLevel = 0.4f;

// On a canvas of its own under the HUD's (under every panel too, and taking no pointer);
// the falling notch goes on the HUD's Celuluk bar.
eng::ObjectRef BuildRunFeedback(game::UIManager& ui);

}  // namespace content
