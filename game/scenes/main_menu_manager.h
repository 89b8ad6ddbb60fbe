#pragma once
// The main menu: first-run defaults, play (story the first time, then the run),
// settings, about, character selection and quit with its confirmation.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/core/scene_index.h"

namespace game {

class MainMenuManager : public eng::Component {
  ENG_COMPONENT(MainMenuManager)
 public:
  eng::ObjectRef SettingUI;
  eng::ObjectRef loadingPanel;
  eng::ObjectRef confirmPanel;
  eng::ObjectRef characterPanel;
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Text> progressValue;
  static constexpr int sceneIndex = scenes::kStory;

  void Awake() override;
  // Back (Escape on a desktop) closes what is open over the menu, else asks before
  // leaving, as the quit button does.
  void Update() override;

  void PlayGame();
  void Settings();
  void About();
  void Quit();
  void Cancel();
  void Exit();
  // The carousel's panel over the menu, and back.
  void Characters();
  void CloseCharacters();

  // Writes the six saved keys when any one is missing; true when it wrote them.
  static bool WriteFirstRunDefaults();

 private:
  void Load(int index);
  bool loading_ = false;
};

}  // namespace game
