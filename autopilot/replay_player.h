#pragma once
// Plays a replay: the run's start put back, its scene built as it was, and every frame
// given the recorded input, frame time and ad network reports in place of the device's.
// The advertisement is not shown again: a stand-in network answers as the real one did,
// and while the run waited for it, a clear card takes the presses as its card did.
#include <memory>
#include <optional>
#include <string>

#include "autopilot/replay_file.h"
#include "engine/ads/ads.h"
#include "engine/core/engine.h"

namespace replay {

class ReplayAdNetwork;

class Player {
 public:
  explicit Player(Replay r);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Puts the run's start in place and its scene on the way (built now, or at the start
  // of the first frame, as it was). False with why when the replay cannot be played.
  bool Begin(eng::Engine& e, std::string& why);
  // Before frame k (1..frames()) ticks: its input replaces whatever the device queued.
  void BeforeTick(eng::Engine& e, long long k);
  // After frame k: compares the state with the recorded check.
  void AfterTick(eng::Engine& e, long long k);

  const Replay& replay() const { return r_; }
  uint32_t frames() const { return r_.frames; }
  double FrameDt(long long k) const { return r_.FrameDt(static_cast<uint32_t>(k)); }
  // The first frame whose state differs from the recording's (by its check), 0: none.
  long long divergedAt() const { return divergedAt_; }
  long long lastAgreed() const { return lastAgreed_; }

 private:
  Replay r_;
  size_t nextInput_ = 0;
  std::shared_ptr<ReplayAdNetwork> ads_;
  long long divergedAt_ = 0, lastAgreed_ = 0;
};

}  // namespace replay
