#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "content/menus/menu_scenes.h"
#include "content/workshop/workshop.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace content {

void RegisterScenes(eng::Engine& e) {
  // Room on the master bus for the music, a run of coins and a hit all at once; the
  // limiter catches what still goes over.
  eng::AudioMixer::Get().SetHeadroom(-4.f);
  e.RegisterScene(0, SplashScene());
  e.RegisterScene(1, MainMenuScene());
  e.RegisterScene(2, StoryScene());
  e.RegisterScene(3, GameplayScene());
  e.RegisterScene(4, CreditsScene());
  e.RegisterScene(workshop::kWorkshopScene, workshop::WorkshopScene());
}

}  // namespace content
