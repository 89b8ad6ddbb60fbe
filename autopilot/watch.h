#pragma once
// Watching a kept run again, in the game: the game-over and win panels' "Tonton ulang"
// plays the last run, the main menu's "Lari terbaik" the best one. The run plays in the
// gameplay scene under a "replay" badge with pause and a skip to its end; the player's
// input works those and nothing else. Nothing is saved while it plays (the preferences
// are in a scratch stretch, the recorder stands aside), and at its end the counters, the
// clocks and the generator are put back as they were: the game is on the panel it came
// from (the run's own end, played again) or back on the main menu.
#include <functional>
#include <memory>
#include <string>

#include "autopilot/replay_player.h"
#include "autopilot/replay_recorder.h"
#include "autopilot/testing_aids.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace replay {

inline constexpr const char* kWatchButton = "BtnWatchReplay";
inline constexpr const char* kBestRunButton = "BtnBestRun";
inline constexpr const char* kCannotPlay = "tidak bisa diputar";
inline constexpr const char* kWatchText = "Tonton ulang";
inline constexpr const char* kBestRunText = "Lari terbaik";

class Watch {
 public:
  // `restoreAds` puts the program's own ad network and controller back once a replay's
  // stand-in is done with.
  Watch(eng::Engine& e, Recorder* recorder, std::function<void()> restoreAds);
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // Starts watching a file now (the window's --replay): back to the main menu after.
  bool Start(const std::string& path, std::string& why);

  // The frame loop's hooks. HoldFrame: the player's presses on the badge (true while
  // paused, or while a skip plays frames itself); BeforeTick: the replay's input for the
  // frame; AfterTick: the end, and the buttons of a new scene.
  bool HoldFrame();
  void BeforeTick();
  void AfterTick();
  bool active() const { return player_ != nullptr; }
  // The frame time the next frame must have (the replay's), while active.
  double FrameDt() const;
  bool paused() const { return paused_; }

 private:
  void BindButtons();
  bool Begin(Replay r, bool toMenu, std::string& why);
  void Finish();
  void MakeBadge();
  void PlayFrame();

  eng::Engine& e_;
  Recorder* recorder_;
  std::function<void()> restoreAds_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<app::TestingAids> aids_;
  Replay live_;  // what the game held when the watching began
  bool toMenu_ = false;
  long long frame_ = 0;  // the replay's frames played
  bool paused_ = false, skipping_ = false;
  bool pendingFinish_ = false;
  std::string request_;  // a file a button asked for, started before the next frame
  bool requestToMenu_ = false;
  eng::ObjectRef badge_;
  eng::Ref<eng::Text> pauseLabel_;
  eng::ObjectRef pauseButton_, skipButton_;
  int sceneSeen_ = -2;
  std::shared_ptr<Watch*> self_ = std::make_shared<Watch*>(this);
  eng::Id gameManagerSeen_{};
};

}  // namespace replay
