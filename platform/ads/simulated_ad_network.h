#pragma once
// The ad network of the desktop and test builds: no servers, but the habits of a real
// one. Initialisation and loads take time, a load fills or not by chance, the answer
// comes from a worker thread, and a shown advertisement is a full-screen card
// ("AdOverlay") with a countdown, a skip button and, once it has played, a close button.
//
// Clocks: on the frame clock (the simulator, captures) the worker moves only at the end
// of each frame and the main thread waits for it there, so what it reports lands in the
// next frame, every run alike. On the wall clock (the window) it answers when it likes.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/ads.h"

namespace simads {

struct SimulatedAdConfig {
  double fill = 1;           // chance that a load fills, 0..1
  double initLatency = 0.5;  // seconds until initialisation completes
  double loadLatency = 1;    // seconds until a load is answered
  std::string loadError = "No fill";
  bool throwOnLoad = false;    // every load throws at once
  bool failShow = false;       // every show fails (and uses the advertisement up)
  double length = 15;          // seconds of advertisement before the reward
  double viewerLeavesAt = -1;  // the viewer presses skip (or close) at this second; < 0: never
  bool frameClock = true;
  // false: no worker; the end of each frame does its step on the calling thread (a
  // browser build has no threads). The answers still come a frame later.
  bool ownThread = true;
  uint64_t seed = 1;
};

class SimulatedAdNetwork : public eng::ads::AdNetwork {
 public:
  explicit SimulatedAdNetwork(SimulatedAdConfig config);
  ~SimulatedAdNetwork() override;

  void Initialize(std::function<void()> done) override;
  int CreateRewardedAd(const std::string& adUnitId, Sink sink) override;
  void ReleaseRewardedAd(int ad) override;
  void Load(int ad, const eng::ads::AdRequest& request) override;
  bool IsLoaded(int ad) const override;
  void Show(int ad) override;
  void FrameEnded(double unscaledTime) override;
  void Shutdown() override;

  struct Shared;  // what the worker, the card and the calls above share

 private:
  SimulatedAdConfig config_;
  std::shared_ptr<Shared> s_;
  std::thread worker_;
};

}  // namespace simads
