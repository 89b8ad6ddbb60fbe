// A new player's first run: the arena teaches the four moves, a villager and a coin,
// and then the regular run starts. The script is tests/e2e/tutorial.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/sim_support.h"

namespace {

using e2e::HasPanel;
using nlohmann::json;

TEST(TutorialE2E, FollowingTheHintsCompletesTheTutorialAndTheRunStarts) {
  e2e::SimDir d;  // a fresh profile: nothing saved at all
  auto r = e2e::RunSim("--scene 3 --seconds 22 --prefs-dir " + d.path() + " --input " +
                           std::string(BARONG_E2E_DIR) + "/tutorial.txt",
                       d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.err, "") << "every click found its card";
  EXPECT_EQ(r.trace.front()["tutorial"], 0) << "a fresh profile starts the tutorial";

  double step = 0;
  bool warga = false, powerUp = false;
  for (const json& row : r.trace) {
    SCOPED_TRACE(testing::Message() << "t " << row["t"]);
    const double now = row["tutorial"];
    EXPECT_TRUE(now == step || now == step + 1) << "one step at a time, forward only";
    step = now;
    warga = warga || (HasPanel(row, "infoWargaPanel") && step == 5);
    powerUp = powerUp || (HasPanel(row, "infoPowerupPanel") && step == 6);
    if (step < 6) {
      EXPECT_EQ(row["distance"], 0.0) << "distance waits for the tutorial";
      EXPECT_EQ(row["lives"], 3) << "the arena costs no life";
      EXPECT_EQ(row["angryBar"], 50.0);
    }
  }
  EXPECT_EQ(step, 6);
  EXPECT_TRUE(warga);
  EXPECT_TRUE(powerUp);
  const json& end = r.trace.back();
  EXPECT_EQ(end["state"], "Play");
  EXPECT_GT(end["distance"].get<double>(), 5.0) << "the regular run counts";
  EXPECT_LT(end["angryBar"].get<double>(), 50.0) << "and the angry bar drains";
  EXPECT_GE(end["totalPeople"].get<int>(), 1);
  EXPECT_GE(end["totalPowerUps"].get<int>(), 1);
}

}  // namespace
