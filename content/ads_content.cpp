/*
 * Looks for an existing RewardedAdController through its static instance and builds the object
 * only when there is none, so the reward callback is not added twice.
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
  controller.onEarnReward.push_back([] { game::ContinueLostRun(); });
  return ads;
}

}  // namespace content
