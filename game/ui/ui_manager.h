#pragma once
// The gameplay interface: HUD mirroring the run counters, the run panels (home, pause,
// game over, win), the information panels and the shield timer.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace game {

// A forward declaration is enough here, since the class below only holds an eng::Ref to it and
// calls nothing on it.
class Tiles_Move;

class UIManager : public eng::Component {
  ENG_COMPONENT(UIManager)
 public:
  // One slot for the whole class, so other code can reach the interface without holding a
  // reference of its own. It can name only one UIManager at a time.
  static eng::Ref<UIManager> instance;

  // Panels and controls, shown and hidden by (de)activating them.
  eng::ObjectRef Panel;
  eng::ObjectRef PanelHome;
  eng::ObjectRef PausePanel;
  eng::ObjectRef PanelTapPlay;
  eng::ObjectRef BtnPause;
  eng::ObjectRef InGamePanel;
  eng::ObjectRef PanelGameOver;
  eng::ObjectRef Slider_Panel;
  eng::ObjectRef SettingsPanel;
  eng::ObjectRef peopleCollectedPanel;
  eng::ObjectRef powerUpCollectedPanel;
  eng::ObjectRef celulukHealthBarPanel;
  eng::ObjectRef winPanel;
  eng::ObjectRef InfoPanel;
  eng::ObjectRef infoGamelanPanel;
  eng::ObjectRef infoWargaPanel;
  eng::ObjectRef infoPowerupPanel;
  eng::ObjectRef infoBantuanPanel;
  eng::ObjectRef infoCelulukPanel;
  eng::ObjectRef infoBantuan2Panel;

  // Labels.
  eng::Ref<eng::Text> runDistance_txt;
  eng::Ref<eng::Text> score_txt;
  eng::Ref<eng::Text> coin_txt;
  eng::Ref<eng::Text> PeopleSave_txt;
  eng::Ref<eng::Text> extraPlayerHealth;
  eng::Ref<eng::Text> peopleSave_GO;
  eng::Ref<eng::Text> distance_GO;
  eng::Ref<eng::Text> powerUp_GO;

  // Images and layout.
  eng::Ref<eng::Image> ScoreBackground;
  eng::Ref<eng::Image> CoinBackground;
  eng::Ref<eng::RectTransform> lifeRectTransform;

  // Sliders.
  eng::Ref<eng::Slider> levelSlider;
  eng::Ref<eng::Slider> powerUpSlider;
  eng::Ref<eng::Slider> angrySlider;
  eng::Ref<eng::Slider> celulukHealthBar;

  // Information panels and the shield timer.
  eng::Ref<eng::Slider> infoSlider;
  eng::Ref<eng::Image> infoSliderImage;
  eng::Ref<eng::Image> infoObjectImage;
  eng::Ref<eng::Text> infoObjectTitle;
  eng::Ref<eng::Text> infoObjectKeterangan;
  eng::Ref<eng::Button> btnClosePanelInfo;
  eng::Ref<eng::Text> celulukText;
  std::vector<eng::SpriteRef> infoImageData;

  std::vector<eng::SpriteRef> textures;
  eng::Ref<Tiles_Move> tilesMove;

  static int maxLife;
  std::vector<eng::Ref<eng::Image>> lifeImage;
  std::string key_InfoPanel;
  // Static, like the maximum and the name below: these values outlast any one UIManager, so a
  // component created later finds what the previous one left here until something assigns them
  // again.
  static float infosliderVal;
  static float infosliderMaxVal;
  static std::string infosliderName;

  void Start() override;
  void Update() override;

  void OnGamePlay(bool isPlay);
  void Pause();
  void Resume();
  void Close();
  void Home();
  void MainMenu();
  void Retry();
  void Exit();
  void GameOverPanel(bool active);
  void HomePanel(bool active);
  void PlayGame();
  void SetBtnPause(bool active);
  void WinStage();
  void Settings();
  void SliderPanel(bool active);
  void CheatPlayerHealth();
  void CelulukSpawnUI();
  void ResetAll();

  void OpenPanelInfo(const std::string& key);
  void ClosePanelInfo();
  void NextPercakapanCeluluk();
  eng::SpriteRef SelectSpriteInfoImage(const std::string& spriteName);
  void InfoSlider(float maxVal, float value);

  // Width offset of the coin label's background for a count with `digits` characters.
  static float CoinBackgroundWidth(int digits);

 private:
  void ResetValue();
  void setPanelInfo(const std::string& key, bool isActive);
  void ShowLives();
  // The back key while the run stands: what it closes, if anything.
  void Back();
  bool warnedNoCeluluk_ = false;
};

}  // namespace game
