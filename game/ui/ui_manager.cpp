/*
 * Keeps the gameplay interface in step with the run. Each Update first turns the back key or a
 * lost focus into Pause or Back, then sets the panels that fit the game state, and in Play and
 * Impact OnGamePlay copies the ItemManager counters and the streamer's distance and score into the
 * labels and sliders. The button handlers work the other way, changing GameManager's state or the
 * counters, which a later Update picks up. Update leaves the panels alone in the Pause state, so
 * the methods that halt or restart a run show and hide their own.
 */
#include "game/ui/ui_manager.h"

#include <cmath>
#include <string>

#include "game/boss/celuluk.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/core/scene_index.h"
#include "game/core/tags.h"
#include "game/player/player_move.h"
#include "game/track/tiles_move.h"

namespace game {

eng::Ref<UIManager> UIManager::instance;
// The number of icons Start collects, not a cap on lives: ShowLives writes any surplus over three
// as text.
int UIManager::maxLife = 3;
// OnGamePlay writes this into the slider on every frame of play, so InfoSlider has to store its
// value here for it to last.
float UIManager::infosliderVal = 0;
float UIManager::infosliderMaxVal = 0;
std::string UIManager::infosliderName;

namespace {
void Show(const eng::ObjectRef& o, bool active) { o->SetActive(active); }
}  // namespace

void UIManager::Start() {
  instance = eng::Ref<UIManager>(this);
  Show(Panel, false);
  Show(BtnPause, true);
  Show(PausePanel, false);
  Show(InGamePanel, false);
  Show(Slider_Panel, false);
  Show(SettingsPanel, false);
  Show(celulukHealthBarPanel, false);
  Show(winPanel, false);

  // Child order decides which life an icon stands for: child 0 is lit first and goes dark last.
  lifeImage.clear();
  eng::Object& lives = lifeRectTransform->object();
  for (int i = 0; i < maxLife; ++i) {
    eng::ObjectRef child = lives.GetChild(static_cast<size_t>(i));
    lifeImage.push_back(child->GetComponent<eng::Image>());
  }
}

void UIManager::Update() {
  // The back key (Escape on a desktop) and the app leaving the foreground pause a run, as
  // the pause button does; on a menu or panel that stands the run, back is its way out.
  const eng::Input& in = eng::Eng().input;
  const bool back = in.GetKeyDown(eng::Key::Escape) || in.GetKeyDown(eng::Key::Back);
  const GameState before = GameManager::instance->state();
  // Impact matches neither branch, so back and a lost focus do nothing during it.
  if (before == GameState::Play && (in.focusLost() || back))
    Pause();
  else if (before == GameState::Pause && back)
    Back();
  // From the fatal hit on there is nothing to pause: the hero is dying.
  const bool alive = ItemManager::PlayerHealth > 0;
  // The state is read again because Pause or Back may just have changed it; with the value from
  // before, a fresh pause would get its button shown again.
  switch (GameManager::instance->state()) {
    case GameState::Start:
      Show(PanelHome, true);
      Show(BtnPause, false);
      OnGamePlay(false);
      break;
    case GameState::Play:
    case GameState::Impact:
      Show(PanelHome, false);
      Show(BtnPause, alive);
      OnGamePlay(true);
      break;
    case GameState::Dead:
      // The run ended in the middle of a physics step: the lives it ended with.
      Show(BtnPause, false);
      // OnGamePlay does not run in this state, so without this call the icons would keep the count
      // of the last frame of play.
      ShowLives();
      break;
    default:
      break;
  }
  LOG_DEBUG("gong index: ", PlayerData::Load(PlayerData::key_gong));
}

// Closes one layer a press, the topmost first. Settings leaves the panel beneath it active, so
// SettingsPanel must be tested before PausePanel, or back would resume the run with the settings
// still open. The information panel closes only while its close button is visible. The win panel
// has no branch, so back leaves it standing.
void UIManager::Back() {
  if (SettingsPanel->activeSelf()) {
    Show(SettingsPanel, false);  // back to the menu it was opened from
  } else if (PausePanel->activeSelf()) {
    Resume();
  } else if (InfoPanel->activeSelf() && btnClosePanelInfo &&
             btnClosePanelInfo->object().activeInHierarchy()) {
    ClosePanelInfo();
  }
}

// With 5 lives the label reads "+2" and all three icons are lit; with 2 the label is hidden, icons
// 0 and 1 are lit and icon 2 is black.
void UIManager::ShowLives() {
  if (ItemManager::PlayerHealth >= 4) {
    extraPlayerHealth->object().SetActive(true);
    extraPlayerHealth->text = "+" + std::to_string(ItemManager::PlayerHealth - 3);
  } else {
    extraPlayerHealth->object().SetActive(false);
  }
  // Three icons, lit for each life left.
  for (size_t i = 0; i < 3 && i < lifeImage.size(); ++i) {
    const bool lit = static_cast<int>(i) < ItemManager::PlayerHealth;
    lifeImage[i]->color = lit ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
  }
}

// The result becomes the x of the background's offsetMax. A count of 12345 has five digits and
// gives -86, seven digits give -66, and fewer than five stay at -96.
float UIManager::CoinBackgroundWidth(int digits) {
  // From five digits on the background grows by 10 units a character.
  if (digits >= 5 && digits <= 11) return -96.f + 10.f * static_cast<float>(digits - 4);
  return -96.f;
}

void UIManager::OnGamePlay(bool isPlay) {
  if (!isPlay) {
    Show(InGamePanel, false);
    return;
  }
  Tiles_Move& streamer = *tilesMove;
  const float distance = streamer.m_TotalWorldDistance;
  // Runs on every frame past 310, not once; CelulukSpawnUI only sets visibility, so repeating it
  // changes nothing further.
  if (distance > 310.f) {
    CelulukSpawnUI();
    // Range before value: a value set first would be clamped into the old range.
    celulukHealthBar->set_maxValue(5.f);
    celulukHealthBar->set_value(static_cast<float>(ItemManager::celulukHealth));
  }
  Show(InGamePanel, true);
  runDistance_txt->text = std::to_string(ItemManager::worldDistance) + "m";
  // Cast to a whole number because std::to_string prints a floating value with six decimals: a
  // score of 12.75 shows as "12 ".
  score_txt->text = std::to_string(static_cast<long long>(std::floor(streamer.m_Score))) + " ";
  coin_txt->text = " " + std::to_string(ItemManager::CoinCollected);
  powerUpSlider->set_maxValue(static_cast<float>(ItemManager::maxPowerUpCollected));
  powerUpSlider->set_value(static_cast<float>(ItemManager::PowerUpCollected));
  infoSlider->set_maxValue(ItemManager::maxSliderValue);
  infoSlider->set_value(infosliderVal);
  PeopleSave_txt->text =
      std::to_string(ItemManager::PeopleSave) + "/" + std::to_string(ItemManager::MaxPeopleSave);
  levelSlider->set_value(distance);
  angrySlider->set_maxValue(static_cast<float>(ItemManager::maxAngry));
  angrySlider->set_value(std::floor(ItemManager::angryBar));
  if (PlayerData::TutorialComplete() && ItemManager::PlayerHealth > 0) Show(BtnPause, true);

  eng::Ref<eng::RectTransform> scoreRect = ScoreBackground->GetComponent<eng::RectTransform>();
  scoreRect->offsetMin = {40.f, 0.f};
  const int digits = static_cast<int>(std::to_string(ItemManager::CoinCollected).size());
  eng::Ref<eng::RectTransform> coinRect = CoinBackground->GetComponent<eng::RectTransform>();
  coinRect->offsetMax = {CoinBackgroundWidth(digits), 0.f};
  ShowLives();
}

void UIManager::Pause() {
  Show(Panel, true);
  Show(PausePanel, true);
  GameManager::instance->Pause();
  Show(BtnPause, false);
  Show(PanelGameOver, false);
}

void UIManager::Resume() {
  Show(PausePanel, false);
  Show(BtnPause, true);
  GameManager::instance->Play();
  Show(Panel, false);
}

void UIManager::Close() { Resume(); }

// Stays in the loaded scene, unlike MainMenu and Retry, so the pause panel and the hero have to be
// put back by hand.
void UIManager::Home() {
  ResetValue();
  GameManager::instance->StartGame();
  ResetAll();
  // A clean home screen whatever it was pressed from: the pause menu would cover the
  // tap to play, and a hero left lying dead would end the next run without dying.
  Show(PausePanel, false);
  if (PlayerMove::instace) PlayerMove::instace->Revive();
}

void UIManager::MainMenu() {
  ResetValue();
  GameManager::instance->StartGame();
  ResetAll();
  eng::Eng().LoadScene(scenes::kMainMenu);
}

void UIManager::Retry() {
  Show(Panel, false);
  GameManager::instance->StartGame();
  ResetAll();
  // The counters are static and outlive the scene load below, so they must be reset explicitly.
  ResetValue();
  eng::Eng().LoadScene(eng::Eng().activeScene());
}

void UIManager::Exit() { eng::Eng().Quit(); }

// The people and coin figures come from the run totals, not from the HUD's counters. ResetValue
// zeroes both, so this must be called before it to show the finished run.
void UIManager::GameOverPanel(bool active) {
  Show(Panel, active);
  Show(BtnPause, false);
  Show(PanelGameOver, active);
  peopleSave_GO->text = std::to_string(ItemManager::totalPeopleCollected);
  distance_GO->text = std::to_string(ItemManager::worldDistance) + "m";
  powerUp_GO->text = std::to_string(ItemManager::totalPowerUpCollected);
}

void UIManager::HomePanel(bool active) { Show(PanelHome, active); }

void UIManager::PlayGame() {
  GameManager::instance->Play();
  Show(PanelHome, false);
}

void UIManager::SetBtnPause(bool active) { Show(BtnPause, active); }

// Pauses through GameManager directly, because this class's own Pause would open the pause menu as
// well.
void UIManager::WinStage() {
  Show(Panel, true);
  Show(winPanel, true);
  GameManager::instance->Pause();
}

void UIManager::Settings() { Show(SettingsPanel, true); }

void UIManager::SliderPanel(bool active) { Show(Slider_Panel, active); }

// Three icons stay lit and the label reads "+96".
void UIManager::CheatPlayerHealth() { ItemManager::PlayerHealth = 99; }

void UIManager::CelulukSpawnUI() {
  angrySlider->object().SetActive(false);
  levelSlider->object().SetActive(false);
  Show(peopleCollectedPanel, false);
  Show(powerUpCollectedPanel, false);
  Show(celulukHealthBarPanel, true);
}

void UIManager::ResetAll() {
  Show(Panel, false);
  Show(PanelGameOver, false);
  Show(PanelHome, true);
}

// Three lives light exactly the three icons with no surplus label. The angry bar starts full,
// where the other counters start at zero or a fixed count. Needs tilesMove to be set.
void UIManager::ResetValue() {
  ItemManager::worldDistance = 0;
  tilesMove->set_score(0.f);
  ItemManager::PeopleSave = 0;
  ItemManager::PlayerHealth = 3;
  ItemManager::CoinCollected = 0;
  ItemManager::PowerUpCollected = 0;
  ItemManager::celulukHealth = 5;
  ItemManager::angryBar = static_cast<float>(ItemManager::maxAngry);
  ItemManager::totalPeopleCollected = 0;
  ItemManager::totalPowerUpCollected = 0;
}

// Halts the run until ClosePanelInfo. The key is remembered so that closing hides the same inner
// panel that was opened. A key setPanelInfo does not know still pauses and shows InfoPanel, but
// with no inner panel switched on.
void UIManager::OpenPanelInfo(const std::string& key) {
  Show(InfoPanel, true);
  setPanelInfo(key, true);
  key_InfoPanel = key;
  Show(BtnPause, false);
  GameManager::instance->Pause();
}

void UIManager::ClosePanelInfo() {
  GameManager::instance->Play();
  Show(InfoPanel, false);
  setPanelInfo(key_InfoPanel, false);
  Show(BtnPause, true);
}

void UIManager::setPanelInfo(const std::string& key, bool isActive) {
  if (key == "warga") {
    Show(infoWargaPanel, isActive);
  } else if (key == "powerUp") {
    Show(infoPowerupPanel, isActive);
  } else if (key == "bantuan") {
    Show(infoBantuanPanel, isActive);
  }
}

void UIManager::NextPercakapanCeluluk() {
  LOG_DEBUG("click next");
  eng::ObjectRef enemy = eng::Eng().FindWithTag(tags::kEnemy);
  // Stays null both when nothing carries the tag and when the tagged object has no Celuluk, so one
  // test below covers both.
  eng::Ref<Celuluk> boss = enemy ? enemy->GetComponent<Celuluk>() : eng::Ref<Celuluk>();
  if (!boss) {
    // A "next" button shown with no demon about is a set-up fault: say it once.
    if (!warnedNoCeluluk_) LOG_WARN("click next: no Celuluk tagged \"Enemy\" in the scene");
    warnedNoCeluluk_ = true;
    return;
  }
  boss->indexPercakapan += 1;
}

// The first sprite with the name wins and empty entries are skipped. Without a match the current
// picture stays and null is returned.
eng::SpriteRef UIManager::SelectSpriteInfoImage(const std::string& spriteName) {
  for (const eng::SpriteRef& s : infoImageData) {
    if (s && s->name == spriteName) {
      infoSliderImage->sprite = s;
      return s;
    }
  }
  return nullptr;
}

void UIManager::InfoSlider(float maxVal, float value) {
  infoSlider->set_maxValue(maxVal);
  infoSlider->set_value(value);
  infosliderVal = value;
}

}  // namespace game
