/*
 * Passes the process's ad service one request configuration when the component starts.
 */
#include "game/ads/ads_startup.h"

#include "engine/ads/ads.h"

namespace game {

// Built fresh here, so options not set keep their defaults.
void AdsStartup::Start() {
  eng::ads::RequestConfiguration config;
  config.sameAppKeyEnabled = true;
  eng::ads::MobileAds::Get().SetRequestConfiguration(config);
}

}  // namespace game
