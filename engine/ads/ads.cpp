// The ad network front: one configuration and start-up for the process, rewarded ads
// whose callbacks reach the game through the main-thread queue.
#include "engine/ads/ads.h"

#include <stdexcept>
#include <utility>

namespace eng::ads {

const char* AdEventName(AdEvent::Kind k) {
  switch (k) {
    case AdEvent::Kind::Loaded:
      return "loaded";
    case AdEvent::Kind::FailedToLoad:
      return "failed to load";
    case AdEvent::Kind::Opening:
      return "opening";
    case AdEvent::Kind::FailedToShow:
      return "failed to show";
    case AdEvent::Kind::EarnedReward:
      return "earned reward";
    case AdEvent::Kind::Closed:
      return "closed";
  }
  // Reached only by a value outside the enumerators; without a default label, a compiler can warn
  // when a new kind has no case here.
  return "?";
}

MobileAds& MobileAds::Get() {
  Engine& e = Engine::Current();
  if (MobileAds* s = e.GetService<MobileAds>()) return *s;
  return e.AddService<MobileAds>();
}

// The adapter's threads end here, while the engine's queue still exists.
MobileAds::~MobileAds() {
  if (network_) network_->Shutdown();
}

void MobileAds::SetNetwork(std::shared_ptr<AdNetwork> network) {
  // The old adapter stops reporting before the new one takes its place.
  if (network_) network_->Shutdown();
  network_ = std::move(network);
  // The stored configuration is handed on here, so it may be set before or after the adapter.
  if (network_) network_->SetRequestConfiguration(config_);
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& c) {
  config_ = c;
  if (network_) network_->SetRequestConfiguration(c);
}

void MobileAds::Initialize(std::function<void()> done) {
  // Without an adapter, done is dropped and never called.
  if (!network_) {
    LOG_INFO("ads: no ad network in this build; advertisements stay off");
    return;
  }
  network_->Initialize([this, done = std::move(done)] {
    // The adapter may finish on any thread, so both the listener and done wait for the main
    // thread, listener first.
    Post([this, done] {
      if (onDelivered) onDelivered(nullptr);
      if (done) done();
    });
  });
}

void MobileAds::EndFrame() {
  if (network_) network_->FrameEnded(engine_->time.unscaledTime);
}

void MobileAds::Post(std::function<void()> f) { engine_->RunOnMainThread(std::move(f)); }

RewardedAd::RewardedAd(const std::string& adUnitId) : adUnitId_(adUnitId) {
  MobileAds& svc = MobileAds::Get();
  std::shared_ptr<AdNetwork> net = svc.network();
  // The advertisement then stays without a network for good, even if one is set later: LoadAd
  // throws, IsLoaded is false and Show does nothing.
  if (!net) return;
  network_ = net;
  // The sink holds the core weakly, so an adapter that keeps the sink does not keep a released
  // advertisement's handlers alive.
  std::weak_ptr<Core> weak = core_;
  // Called on the adapter's thread: only the hand-over happens there.
  ad_ = net->CreateRewardedAd(adUnitId, [&svc, weak](AdEvent e) {
    svc.Post([&svc, weak, e = std::move(e)] {
      // Locked on the main thread, at delivery: an event queued before the release is dropped, and
      // onDelivered is not told of it either. The lock also keeps the core alive if a handler
      // destroys the advertisement.
      if (auto core = weak.lock()) {
        if (svc.onDelivered) svc.onDelivered(&e);
        Deliver(*core, e);
      }
    });
  });
}

RewardedAd::~RewardedAd() {
  // With the adapter already gone there is nothing to release.
  if (auto net = network_.lock()) net->ReleaseRewardedAd(ad_);
}

void RewardedAd::Deliver(Core& core, const AdEvent& e) {
  // A copy: a handler may replace the handlers, or release the advertisement.
  Handlers h = core.handlers;
  switch (e.kind) {
    case AdEvent::Kind::Loaded:
      if (h.loaded) h.loaded();
      break;
    case AdEvent::Kind::FailedToLoad:
      if (h.failedToLoad) h.failedToLoad(AdError{e.message});
      break;
    case AdEvent::Kind::Opening:
      if (h.opening) h.opening();
      break;
    case AdEvent::Kind::FailedToShow:
      if (h.failedToShow) h.failedToShow(AdError{e.message});
      break;
    case AdEvent::Kind::EarnedReward:
      if (h.earnedReward) h.earnedReward(e.reward);
      break;
    case AdEvent::Kind::Closed:
      if (h.closed) h.closed();
      break;
  }
}

void RewardedAd::LoadAd(const AdRequest& request) {
  // The locked pointer keeps the adapter alive for the length of the call.
  auto net = network_.lock();
  if (!net) throw std::runtime_error("no ad network");
  net->Load(ad_, request);
}

bool RewardedAd::IsLoaded() const {
  auto net = network_.lock();
  return net && net->IsLoaded(ad_);
}

void RewardedAd::Show() {
  if (auto net = network_.lock()) net->Show(ad_);
}

}  // namespace eng::ads
