#include "game/ads/rewarded_ad_controller.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "game/core/audio_settings.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/player/player_move.h"
#include "game/ui/ui_manager.h"

namespace game {

eng::Ref<RewardedAdController> RewardedAdController::instance;

const char* AdStatusName(RewardedAdController::AdStatus s) {
  using S = RewardedAdController::AdStatus;
  switch (s) {
    case S::NotRequested:
      return "not-requested";
    case S::Loading:
      return "loading";
    case S::Loaded:
      return "loaded";
    case S::Showing:
      return "showing";
    case S::Failed:
      return "failed";
  }
  return "?";
}

// The identifiers are settings of the build (CMake cache variables).
RewardedAdController::RewardedAdController()
    : _androidGameId(BARONG_ANDROID_GAME_ID),
      _androidAdUnitId(BARONG_ANDROID_AD_UNIT_ID),
      _iOSGameId("unused"),
      _iOSAdUnitId("unused") {}

void RewardedAdController::Awake() {
  // Loading the scene that made the first one makes another: the first one keeps the
  // advertisement, this one goes before it ever starts.
  if (instance && instance.get() != this) {
    object().SetActive(false);
    eng::Eng().Destroy(gameObject());
    return;
  }
  instance = eng::Ref<RewardedAdController>(this);
}

void RewardedAdController::Start() {
  adUnitId = _androidAdUnitId;
  gameId = _androidGameId;
  rewardedAd = std::make_shared<eng::ads::RewardedAd>(adUnitId);
  // Through a handle: an event queued for a controller that has gone finds nobody.
  eng::Ref<RewardedAdController> self(this);
  auto& h = rewardedAd->handlers();
  h.loaded = [self] {
    if (auto* c = self.get()) c->HandleRewardedAdLoaded();
  };
  h.failedToLoad = [self](const eng::ads::AdError& e) {
    if (auto* c = self.get()) c->HandleRewardedAdFailedToLoad(e);
  };
  h.opening = [self] {
    if (auto* c = self.get()) c->HandleRewardedAdOpening();
  };
  h.failedToShow = [self](const eng::ads::AdError& e) {
    if (auto* c = self.get()) c->HandleRewardedAdFailedToShow(e);
  };
  h.earnedReward = [self](const eng::ads::Reward& r) {
    if (auto* c = self.get()) c->HandleUserEarnedReward(r);
  };
  h.closed = [self] {
    if (auto* c = self.get()) c->HandleRewardedAdClosed();
  };
  eng::ads::MobileAds::Get().Initialize([self] {
    if (auto* c = self.get()) c->LoadAd();
  });
  eng::Eng().DontDestroyOnLoad(gameObject());
  RefreshButton();
}

void RewardedAdController::Update() {
  if (status_ == AdStatus::Failed && retryAt_ >= 0 && eng::Clock().unscaledTime + 1e-9 >= retryAt_)
    LoadAd();
}

void RewardedAdController::OnDestroy() {
  ReleaseGame();
  if (instance.get() == this) instance.Reset();
}

double RewardedAdController::retryIn() const {
  if (status_ != AdStatus::Failed || retryAt_ < 0) return -1;
  return std::max(0.0, retryAt_ - eng::Clock().unscaledTime);
}

void RewardedAdController::LoadAd() {
  // One load in flight at a time; a loaded or showing advertisement is kept.
  if (!rewardedAd || status_ == AdStatus::Loading || status_ == AdStatus::Loaded ||
      status_ == AdStatus::Showing)
    return;
  retryAt_ = -1;
  status_ = AdStatus::Loading;
  RefreshButton();
  try {
    rewardedAd->LoadAd(eng::ads::AdRequest{});
  } catch (const std::exception& e) {
    LoadFailed(e.what());
  }
}

void RewardedAdController::LoadFailed(const std::string& why) {
  LOG_INFO("Error loading Ad Unit ", adUnitId, ": ", why);
  status_ = AdStatus::Failed;
  // Without a network every load fails: wait longer each time rather than hammer it.
  retryAt_ = eng::Clock().unscaledTime + backoff_;
  backoff_ = std::min(backoff_ * 2, kLongestRetry);
  RefreshButton();
}

void RewardedAdController::ShowAd() {
  if (status_ != AdStatus::Loaded || !rewardedAd) {
    RefreshButton();
    return;
  }
  if (!rewardedAd->IsLoaded()) {
    status_ = AdStatus::NotRequested;  // gone stale on the network's side: ask again
    LoadAd();
    return;
  }
  status_ = AdStatus::Showing;
  viewOpen_ = true;
  earned_ = paid_ = false;
  RefreshButton();
  HoldGame();
  rewardedAd->Show();
}

void RewardedAdController::BindShowButton(eng::Ref<eng::Button> button) {
  _showAdButton = button;
  RefreshButton();
}

void RewardedAdController::RefreshButton() {
  eng::Button* b = _showAdButton.get();
  if (!b) return;
  // One listener on a button, however many loads succeed: one press, one show.
  const bool bound = std::any_of(b->onClick.begin(), b->onClick.end(),
                                 [&](const eng::Listener& l) { return l.target.id() == id(); });
  if (!bound) b->onClick.push_back(eng::Bind(*this, [](RewardedAdController& c) { c.ShowAd(); }));
  b->interactable = status_ == AdStatus::Loaded;
}

void RewardedAdController::HandleRewardedAdLoaded() {
  if (status_ != AdStatus::Loading) return;  // not the answer to our load
  status_ = AdStatus::Loaded;
  backoff_ = kFirstRetry;
  retryAt_ = -1;
  RefreshButton();
}

void RewardedAdController::HandleRewardedAdFailedToLoad(const eng::ads::AdError& error) {
  if (status_ != AdStatus::Loading) return;  // not the answer to our load
  LoadFailed(error.message);
}

void RewardedAdController::HandleRewardedAdOpening() { LOG_INFO("Ad Showed"); }

void RewardedAdController::HandleRewardedAdFailedToShow(const eng::ads::AdError& error) {
  LOG_INFO("Error showing Ad Unit ", adUnitId, ": ", error.message);
  if (!viewOpen_) return;
  viewOpen_ = false;
  ReleaseGame();
  // The network used the advertisement up: fetch the next one.
  status_ = AdStatus::NotRequested;
  LoadAd();
}

void RewardedAdController::HandleUserEarnedReward(const eng::ads::Reward&) {
  earned_ = true;
  // Paid when the card has gone, so the run never resumes behind it; a network that
  // reports the reward after the close is paid at once.
  if (!viewOpen_) PayReward();
}

void RewardedAdController::HandleRewardedAdClosed() {
  LOG_INFO("Ad Closed");
  if (!viewOpen_) return;
  viewOpen_ = false;
  ReleaseGame();
  if (earned_) PayReward();
  status_ = AdStatus::NotRequested;
  LoadAd();  // one new load per view
}

void RewardedAdController::PayReward() {
  if (paid_) return;
  paid_ = true;
  const auto listeners = onEarnReward;  // a listener may change the list
  for (const auto& l : listeners)
    if (l) l();
}

// While the advertisement shows, the run stands still and the game is silent.
void RewardedAdController::HoldGame() {
  if (holding_) return;
  holding_ = true;
  heldTimeScale_ = eng::Clock().timeScale;
  eng::Clock().timeScale = 0;
  AudioSettings::Get().SetDucked(true);
}

void RewardedAdController::ReleaseGame() {
  if (!holding_) return;
  holding_ = false;
  eng::Clock().timeScale = heldTimeScale_;
  AudioSettings::Get().SetDucked(false);
}

bool ContinueLostRun() {
  GameManager* gm = GameManager::instance.get();
  UIManager* ui = UIManager::instance.get();
  if (!gm || !ui || gm->state() != GameState::Dead) return false;
  if (!ui->PanelGameOver || !ui->PanelGameOver->activeInHierarchy()) return false;
  // Resuming adds one life only when none is left: from below zero it would add one and
  // die again on the next frame.
  ItemManager::PlayerHealth = std::max(ItemManager::PlayerHealth, 0);
  // The shield and stun of the hit that ended the run would cut the new shield short
  // and set the state behind its back.
  if (auto* hero = PlayerMove::instace.get()) hero->StopAllCoroutines();
  gm->ResumeRewarded();
  ui->GameOverPanel(false);
  return true;
}

void ShowAdButton::Start() { Update(); }

void ShowAdButton::Update() {
  if (bound_) return;
  if (auto* c = RewardedAdController::instance.get()) {
    c->BindShowButton(button);
    bound_ = true;
  }
}

}  // namespace game
