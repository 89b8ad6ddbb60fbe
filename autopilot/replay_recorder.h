#pragma once
// Keeps every run as a replay: from the frame its gameplay scene is built to its end
// (the game-over panel, the win panel, or the scene left), the last run and the best by
// score, in the preferences folder. A continue after an advertisement is part of the run:
// the file is written again at the run's next end.
#include <optional>
#include <string>
#include <vector>

#include "autopilot/replay_file.h"
#include "engine/core/engine.h"

namespace replay {

inline constexpr const char* kLastRunFile = "last-run.replay";
inline constexpr const char* kBestRunFile = "best-run.replay";

class Recorder {
 public:
  Recorder(eng::Engine& e, uint64_t seed);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void SetAids(std::optional<double> startDistance, std::optional<int> lives) {
    startDistance_ = startDistance;
    lives_ = lives;
  }
  // The program builds the gameplay scene itself before its first frame.
  void BeforeStartScene();
  // Every frame, once its input is queued (the device's, a script's, the autopilot's);
  // `fixedDt` false: the frame time is a free-running one, kept in ticks.
  void BeforeTick(double dt, bool fixedDt);
  void AfterTick();
  // The program ends: a run under way is kept as left.
  void Finish();
  // Watching a replay: nothing is recorded, and the run watched from is not extended.
  void Suspend();
  void Resume();

  bool recording() const { return run_.has_value(); }
  // The files written so far, for tests and figures.
  int written() const { return written_; }
  size_t lastSize() const { return lastSize_; }

 private:
  void Start(const Replay& start);
  void Keep();
  void EndRun();

  void Detach();

  eng::Engine& e_;
  bool detached_ = false;
  uint64_t seed_;
  std::optional<double> startDistance_;
  std::optional<int> lives_;
  bool suspended_ = false;
  // Where the frame about to run began, in case it starts a run.
  Replay before_;
  std::vector<eng::Input::Event> frameInput_;
  std::vector<AdReport> frameAds_;
  double frameDt_ = 0;
  bool frameFixed_ = true;
  bool startPending_ = false;  // BeforeStartScene: the next frame is the run's first
  eng::Id gameManager_{};

  std::optional<Replay> run_;
  std::vector<uint8_t> checks_;
  bool ended_ = false;  // an end was kept and nothing has happened since
  float bestScore_ = -1;
  bool bestKnown_ = false;
  int written_ = 0;
  size_t lastSize_ = 0;
};

// Ticks of kTickSeconds for a free-running window's frames, the rounding carried over so
// the game's clock keeps up with the real one.
class TickClock {
 public:
  double Next(double realSeconds);
  double last() const { return last_; }  // the frame time Next gave last

 private:
  double carry_ = 0, last_ = 0;
};

}  // namespace replay
