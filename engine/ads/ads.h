#pragma once
// The mobile ad network as the game sees it: one global request configuration,
// initialisation with a completion callback, and rewarded advertisements that load,
// show and report six events.
//
// Threads: a network adapter may report from any thread it likes. Nothing it reports
// reaches a handler directly: every event goes through the engine's main-thread queue and
// runs at the start of the next frame, and an event for an advertisement that has been
// released is dropped there. The adapter belongs to the engine's MobileAds service and is
// destroyed (its threads joined) before the engine's queue goes.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace eng::ads {

struct RequestConfiguration {
  bool sameAppKeyEnabled = false;
};

struct AdRequest {};  // no keywords, no extras

struct AdError {
  std::string message;
};

struct Reward {
  std::string type = "reward";
  double amount = 1;
};

// What an adapter reports about one advertisement.
struct AdEvent {
  enum class Kind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };
  Kind kind = Kind::Loaded;
  std::string message;  // the error text of the two failures
  Reward reward;
};
const char* AdEventName(AdEvent::Kind k);

// A network adapter. Calls come from the main thread; the sinks and the completion
// callback may be called from any thread, until the adapter is destroyed.
class AdNetwork {
 public:
  using Sink = std::function<void(AdEvent)>;
  virtual ~AdNetwork() = default;
  virtual void SetRequestConfiguration(const RequestConfiguration&) {}
  virtual void Initialize(std::function<void()> done) = 0;
  // A rewarded ad unit whose events go to sink; the number names it in the calls below.
  virtual int CreateRewardedAd(const std::string& adUnitId, Sink sink) = 0;
  virtual void ReleaseRewardedAd(int ad) = 0;
  // Completion comes as Loaded or FailedToLoad; an immediate failure may be thrown.
  virtual void Load(int ad, const AdRequest& request) = 0;
  virtual bool IsLoaded(int ad) const = 0;
  virtual void Show(int ad) = 0;
  // The end of every frame, with the engine's unscaled clock: an adapter that runs on
  // the frame clock moves its time here.
  virtual void FrameEnded(double /*unscaledTime*/) {}
  // No report after this returns: threads joined, sinks dropped. Called before the
  // engine's queue goes.
  virtual void Shutdown() {}
};

// The engine's side of the network: holds the adapter and hands its reports over.
class MobileAds : public Service {
 public:
  static MobileAds& Get();  // the service of the current engine (added on first use)
  ~MobileAds() override;

  // Without an adapter the network never finishes initialising: no advertisement is
  // ever requested, which is what an offline build without a network should do.
  void SetNetwork(std::shared_ptr<AdNetwork> network);
  std::shared_ptr<AdNetwork> network() const { return network_; }

  void SetRequestConfiguration(const RequestConfiguration& c);
  const RequestConfiguration& requestConfiguration() const { return config_; }
  // done runs on the main thread, once per call, when the network is ready.
  void Initialize(std::function<void()> done);

  void EndFrame() override;

  // Runs f on the main thread at the start of the next frame. Callable from any thread
  // while the service exists.
  void Post(std::function<void()> f);

  // Told on the main thread of every report as it reaches the game, before its handler
  // runs (a null event: initialisation is done). A recorder of the run listens here.
  std::function<void(const AdEvent*)> onDelivered;

 private:
  std::shared_ptr<AdNetwork> network_;
  RequestConfiguration config_;
  Engine* engine_ = &Engine::Current();
};

// A rewarded advertisement for one ad unit. Main thread only; handlers run there.
class RewardedAd {
 public:
  explicit RewardedAd(const std::string& adUnitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  struct Handlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const Reward&)> earnedReward;
    std::function<void()> closed;
  };
  Handlers& handlers() { return core_->handlers; }

  void LoadAd(const AdRequest& request);  // may throw
  bool IsLoaded() const;
  void Show();
  const std::string& adUnitId() const { return adUnitId_; }

 private:
  struct Core {
    Handlers handlers;
  };
  static void Deliver(Core& core, const AdEvent& e);
  std::string adUnitId_;
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
  std::weak_ptr<AdNetwork> network_;  // a network swapped out takes its ads with it
  int ad_ = -1;
};

}  // namespace eng::ads
