/*
 * Sets up what the game needs before a scene can run: mixer, button click, starting player values
 * and the scene table. RegisterScenes drives it all and calls BuildMixer first, which can also be
 * run alone on another mixer.
 */
#include "content/scenes.h"

#include "content/art/library.h"
#include "content/gameplay_scene.h"
#include "content/hud/run_feedback_content.h"
#include "content/menus/menu_scenes.h"
#include "content/workshop/workshop.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/core/asset_names.h"
#include "game/core/mixer_names.h"
#include "game/core/player_data.h"
#include "game/core/scene_index.h"

namespace content {

void BuildMixer(eng::AudioMixer& m) {
  namespace mx = game::mixer;
  // The guards let a mixer that already has these groups pass through without adding them twice.
  // The master group is used as parent but not added here, so it must already exist.
  if (!m.HasGroup(mx::kMusicGroup)) m.AddGroup(mx::kMusicGroup, mx::kMasterGroup);
  if (!m.HasGroup(mx::kEffectsGroup)) m.AddGroup(mx::kEffectsGroup, mx::kMasterGroup);
  m.ExposeParameter(mx::kMasterVolume, mx::kMasterGroup);
  m.ExposeParameter(mx::kMusicVolume, mx::kMusicGroup);
  m.ExposeParameter(mx::kEffectsVolume, mx::kEffectsGroup);
  m.SetDefaultGroup(mx::kEffectsGroup);
}

void RegisterScenes(eng::Engine& e) {
  BuildMixer(eng::AudioMixer::Get());
  // Set outside BuildMixer, so a mixer built by that function alone does not get this headroom
  // from it.
  eng::AudioMixer::Get().SetHeadroom(kMasterHeadroomDb);
  // Every button a player presses answers, in the menus and in the run.
  eng::UiSystem::Get().clickSound = sounds::GetClip(game::clips::kClick);
  eng::UiSystem::Get().clickVolume = RunEffectLevel(game::clips::kClick);
  game::PlayerData::GiveFirstRunValues(e.prefs);
  // The scene functions are called here, during registration, and their results stored under the
  // index.
  e.RegisterScene(game::scenes::kSplash, SplashScene());
  e.RegisterScene(game::scenes::kMainMenu, MainMenuScene());
  e.RegisterScene(game::scenes::kStory, StoryScene());
  e.RegisterScene(game::scenes::kGameplay, GameplayScene());
  e.RegisterScene(game::scenes::kCredits, CreditsScene());
  e.RegisterScene(workshop::kWorkshopScene, workshop::WorkshopScene());
}

}  // namespace content
