// A run played through the simulator: tap to play, controls, hits, game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/sim_support.h"

namespace {

using e2e::At;
using e2e::HasPanel;
using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;

const char* kPrefs = "--scene 3 --pref tutorial=6 --pref story=1i --pref gong=0";

TEST(RunE2E, TapToPlayThenHitsCostLivesUntilGameOver) {
  SimDir d;
  d.Write("in.txt",
          "# wait on the home panel, then tap and leave the hero alone\n1 click BtnPlayGame\n");
  auto r = RunSim(std::string(kPrefs) + " --input " + d.File("in.txt"), d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(r.trace.empty());

  const json& waiting = At(r.trace, 0.9);
  EXPECT_EQ(waiting["state"], "Start");
  EXPECT_TRUE(HasPanel(waiting, "PanelHome"));
  const json& playing = At(r.trace, 1.1);
  EXPECT_EQ(playing["state"], "Play");
  EXPECT_FALSE(HasPanel(playing, "PanelHome"));
  EXPECT_TRUE(HasPanel(playing, "InGamePanel"));

  // Each stretch of Impact lasts about a second and follows the loss of one life. The
  // hit that takes the last life turns into Dead within its own frame.
  int impacts = 0, lives = 3, impactFrames = 0;
  std::string last = "Start";
  for (const json& row : r.trace) {
    const std::string s = row["state"];
    EXPECT_GE(row["lives"].get<int>(), lives - 1) << "one life per hit, frame " << row["frame"];
    if (s == "Impact") {
      if (last != "Impact") {
        ++impacts;
        EXPECT_EQ(row["lives"], lives - 1) << "frame " << row["frame"];
        lives = row["lives"];
        impactFrames = 0;
      }
      ++impactFrames;
    } else if (last == "Impact" && s == "Play") {
      EXPECT_NEAR(impactFrames / 60.0, 1.0, 0.05) << "frame " << row["frame"];
    }
    last = s;
  }
  EXPECT_EQ(impacts, 2);

  const json& end = r.trace.back();
  EXPECT_EQ(end["state"], "Dead");
  EXPECT_EQ(end["lives"], 0);
  EXPECT_TRUE(HasPanel(end, "PanelGameOver"));
  EXPECT_EQ(r.summary["result"], "dead");
  EXPECT_EQ(r.summary["worldDistance"], end["worldDistance"]);
  EXPECT_EQ(r.summary["totalPowerUps"], end["totalPowerUps"]);
}

TEST(RunE2E, KeysAndSwipesSteerTheHero) {
  SimDir d;
  d.Write("in.txt",
          "0.5 click BtnPlayGame\n"
          "1.0 key W\n"
          "2.0 key A\n"
          "# a 30-pixel swipe to the right\n"
          "2.8 down 540 960\n"
          "2.85 move 570 960\n"
          "2.9 up\n");
  auto r = RunSim(std::string(kPrefs) + " --seconds 3.5 --input " + d.File("in.txt"), d);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  double peak = 0;
  for (const json& row : r.trace) {
    const double t = row["t"];
    if (t > 1.0 && t < 1.8) peak = std::max(peak, row["heroY"].get<double>());
  }
  EXPECT_GT(peak, 1.0) << "key W lifts the hero";
  EXPECT_NEAR(At(r.trace, 1.9)["heroY"].get<double>(), 0.0, 0.02) << "and brings him back";

  const json& left = At(r.trace, 2.7);
  EXPECT_EQ(left["lane"], "Left");
  EXPECT_NEAR(left["heroX"].get<double>(), -1.5, 0.05);

  const json& back = At(r.trace, 3.4);
  EXPECT_EQ(back["lane"], "Middle") << "the swipe moved him one lane right";
  EXPECT_GT(back["heroX"].get<double>(), -0.3);
  for (const json& row : r.trace) EXPECT_NE(row["state"], "Impact") << "frame " << row["frame"];
}

}  // namespace

namespace {

// The back key pauses a run in every backend, as the pause button does; the window's
// focus loss arrives as the same input. Outside play it does nothing.
TEST(RunE2E, TheBackKeyPausesARun) {
  SimDir d;
  d.Write("in.txt", "0.5 key Escape\n1 click BtnPlayGame\n2 key Escape\n");
  auto r = RunSim(std::string(kPrefs) + " --seconds 3 --input " + d.File("in.txt"), d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(At(r.trace, 0.9)["state"], "Start");
  EXPECT_EQ(At(r.trace, 1.9)["state"], "Play");
  const json& paused = At(r.trace, 2.1);
  EXPECT_EQ(paused["state"], "Pause");
  EXPECT_TRUE(HasPanel(paused, "PausePanel")) << paused["panels"];
}

}  // namespace
