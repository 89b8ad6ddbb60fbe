/*
 * Switches the menu's panels and starts the loads that leave it. Awake makes sure the saved keys
 * exist before PlayGame reads the story key. Both ways into another scene go through Load, which
 * passes the same loading_ flag each time, so a second press starts nothing. Quit only opens the
 * confirmation; Exit ends the program.
 */
#include "game/scenes/main_menu_manager.h"

#include "game/core/player_data.h"
#include "game/core/scene_index.h"
#include "game/scenes/loading.h"
#include "game/scenes/settings_audio.h"

namespace game {

bool MainMenuManager::WriteFirstRunDefaults() {
  const std::string* tested[] = {&PlayerData::key_story,       &PlayerData::key_gong,
                                 &PlayerData::key_Tutorial,    &PlayerData::key_masterVolume,
                                 &PlayerData::key_musicVolume, &PlayerData::key_masterSFXVolume};
  bool missing = false;
  for (const std::string* k : tested) {
    if (!eng::Store().HasKey(*k)) {
      missing = true;
      break;
    }
  }
  if (!missing) return false;
  // One key gone means the file cannot be trusted: every value starts over together.
  for (const auto& [key, value] : PlayerData::FirstRunValues()) PlayerData::Save(*key, value);
  return true;
}

void MainMenuManager::Awake() {
  loadingPanel->SetActive(false);
  WriteFirstRunDefaults();
}

void MainMenuManager::Update() {
  const eng::Input& in = eng::Eng().input;
  // Once a load has begun the back key is ignored, so no panel opens or closes under it.
  if (loading_ || !(in.GetKeyDown(eng::Key::Escape) || in.GetKeyDown(eng::Key::Back))) return;
  // One press closes one panel; with several open, the order of these tests decides which goes
  // first.
  if (confirmPanel->activeSelf())
    Cancel();
  else if (characterPanel->activeSelf())
    CloseCharacters();
  else if (SettingUI->activeSelf())
    SettingUI->GetComponent<SettingsAudio>()->Close();  // as its close button
  else
    Quit();
}

void MainMenuManager::Load(int index) {
  StartLoading(*this, loading_, index, LoadingView{loadingPanel, false, slider, progressValue});
}

void MainMenuManager::PlayGame() {
  // A story key of 0 leads to the story scene, any other value straight into the game;
  // StoryManager::ToGamePlay sets it to 1.
  Load(eng::Store().GetInt(PlayerData::key_story) != 0 ? scenes::kGameplay : sceneIndex);
}

void MainMenuManager::Settings() { SettingUI->SetActive(true); }

void MainMenuManager::About() { Load(scenes::kCredits); }

void MainMenuManager::Quit() { confirmPanel->SetActive(true); }

void MainMenuManager::Cancel() { confirmPanel->SetActive(false); }

void MainMenuManager::Exit() { eng::Eng().Quit(); }

void MainMenuManager::Characters() { characterPanel->SetActive(true); }

void MainMenuManager::CloseCharacters() { characterPanel->SetActive(false); }

}  // namespace game
