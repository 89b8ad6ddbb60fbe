#pragma once
// The rewarded continue: keeps one advertisement loaded, shows it when the player asks,
// and passes the reward on to the listeners set on the scene. One per process; its
// object survives scene loads, so the advertisement stays loaded across a retry.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace game {

class RewardedAdController : public eng::Component {
  ENG_COMPONENT(RewardedAdController)
 public:
  RewardedAdController();

  static eng::Ref<RewardedAdController> instance;

  eng::Ref<eng::Button> _showAdButton;
  std::string _androidGameId, _androidAdUnitId;
  std::string _iOSGameId, _iOSAdUnitId;  // a second platform's pair, not used
  std::string gameId, adUnitId;
  // Calls without arguments, set on the scene. They must find what they act on when
  // they run: the scene they were set in may have been loaded again since.
  std::vector<std::function<void()>> onEarnReward;
  std::shared_ptr<eng::ads::RewardedAd> rewardedAd;

  enum class AdStatus { NotRequested, Loading, Loaded, Showing, Failed };
  AdStatus status() const { return status_; }
  // Seconds until a failed load is tried again; negative when no retry waits.
  double retryIn() const;

  static constexpr double kFirstRetry = 1;
  static constexpr double kLongestRetry = 64;

  void ShowAd();
  // A scene's show button, bound when that scene starts.
  void BindShowButton(eng::Ref<eng::Button> button);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const eng::ads::AdError& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const eng::ads::AdError& error);
  void HandleUserEarnedReward(const eng::ads::Reward& reward);
  void HandleRewardedAdClosed();

 private:
  void LoadAd();
  void LoadFailed(const std::string& why);
  void RefreshButton();
  void PayReward();
  void HoldGame();
  void ReleaseGame();

  AdStatus status_ = AdStatus::NotRequested;
  double backoff_ = kFirstRetry;
  double retryAt_ = -1;  // unscaled clock
  // The view under way: earned is the network's word, paid that the listeners ran.
  bool viewOpen_ = false, earned_ = false, paid_ = false;
  bool holding_ = false;
  float heldTimeScale_ = 1;
};

const char* AdStatusName(RewardedAdController::AdStatus s);

// The listener the gameplay scene sets: a watched advertisement brings back a run that
// is lost and still on its game-over panel. False (and nothing changed) otherwise.
bool ContinueLostRun();

// Hands a scene's show button to the controller when the scene starts. It sits on an
// object that is active from the start: the button's own panel opens only at game over.
class ShowAdButton : public eng::Component {
  ENG_COMPONENT(ShowAdButton)
 public:
  eng::Ref<eng::Button> button;
  void Start() override;
  void Update() override;  // until there is a controller to bind to

 private:
  bool bound_ = false;
};

}  // namespace game
