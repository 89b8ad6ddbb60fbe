/*
 * Lays the options that were given over the simulated network's defaults, then hands the finished
 * network to the engine's ads.
 */
#include "platform/app/ad_network.h"

#include <memory>

#include "engine/ads/ads.h"
#include "platform/ads/simulated_ad_network.h"

namespace app {

void InstallAdNetwork(const Options& o, bool frameClock) {
  simads::SimulatedAdConfig c;
  if (o.adFill) c.fill = *o.adFill;
  // One value sets both waits: 2 makes initialisation and each load take two seconds, instead of
  // 0.5 and 1.
  if (o.adLatency) c.initLatency = c.loadLatency = *o.adLatency;
  if (o.adLength) c.length = *o.adLength;
  if (o.adSkipAt) c.viewerLeavesAt = *o.adSkipAt;
  c.failShow = o.adFailShow;
  c.throwOnLoad = o.adThrow;
  c.frameClock = frameClock;
#ifdef __EMSCRIPTEN__
  c.ownThread = false;  // the browser build has no threads
#endif
  c.seed = o.seed.value_or(1);
  eng::ads::MobileAds::Get().SetNetwork(std::make_shared<simads::SimulatedAdNetwork>(c));
}

}  // namespace app
