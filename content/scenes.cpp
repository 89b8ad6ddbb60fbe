#include "content/scenes.h"

#include "content/art/library.h"
#include "content/gameplay_scene.h"
#include "content/hud/run_feedback_content.h"
#include "content/menus/menu_scenes.h"
#include "content/workshop/workshop.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/core/player_data.h"

namespace content {

void RegisterScenes(eng::Engine& e) {
  eng::AudioMixer::Get().SetHeadroom(kMasterHeadroomDb);
  // Every button a player presses answers, in the menus and in the run.
  eng::UiSystem::Get().clickSound = sounds::GetClip("click");
  eng::UiSystem::Get().clickVolume = RunEffectLevel("click");
  game::PlayerData::GiveFirstRunValues(e.prefs);
  e.RegisterScene(0, SplashScene());
  e.RegisterScene(1, MainMenuScene());
  e.RegisterScene(2, StoryScene());
  e.RegisterScene(3, GameplayScene());
  e.RegisterScene(4, CreditsScene());
  e.RegisterScene(workshop::kWorkshopScene, workshop::WorkshopScene());
}

}  // namespace content
