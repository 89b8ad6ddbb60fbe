/*
 * Connects the rewarded-ad controller, found through its static instance, to continuing a lost run
 * and to the scene's show button.
 */
#include "content/ads_content.h"

#include "game/ads/ads_startup.h"
#include "game/ads/rewarded_ad_controller.h"

namespace content {

eng::ObjectRef EnsureAds() {
  if (auto* c = game::RewardedAdController::instance.get()) return c->gameObject();
  eng::ObjectRef ads = eng::Eng().NewObject("AdsManager");
  ads->AddComponent<game::AdsStartup>();
  auto& controller = ads->AddComponent<game::RewardedAdController>();
  // Added only on the creation path, so calling again while a controller lives does not stack a
  // second continue on it.
  controller.onEarnReward.push_back([] { game::ContinueLostRun(); });
  return ads;
}

void RebindShowButton() {
  auto* c = game::RewardedAdController::instance.get();
  auto shown = eng::Eng().FindObjectOfType<game::ShowAdButton>(true);
  if (c && shown) c->BindShowButton(shown->button);
}

}  // namespace content
