#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace content {

void RegisterScenes(eng::Engine& e) {
  // Room on the master bus for the music, a run of coins and a hit all at once; the
  // limiter catches what still goes over.
  eng::AudioMixer::Get().SetHeadroom(-4.f);
  e.RegisterScene(3, GameplayScene());
}

}  // namespace content
