// The end of the road through the simulator: help, the Celuluk's entrance and words,
// the fight, his fall and the win; and a hero who never jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/sim_support.h"

namespace {

using e2e::HasPanel;
using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;

// 15 s of running from 300 to the help card at 310 and the demon past 315. Lives to
// spare: the run's own obstacles and his throws hit a hero who only jumps.
const char* kArgs =
    "--scene 3 --pref tutorial=6 --pref story=1i --start-distance 300 --lives 99 --seconds 200";

// A player who taps to play, closes every card, clicks on through the demon's words,
// and (if `jumps`) jumps every 0.3 s. Clicks on a card that is not showing only leave a
// note on standard error.
std::string Script(bool jumps) {
  std::ostringstream s;
  s << "0.5 click BtnPlayGame\n";
  for (int i = 0; i < 380; ++i) {
    const double t = 1.0 + 0.5 * i;
    s << t << " click btnClosePanelInfo\n" << t + 0.25 << " click BtnNextPercakapanCeluluk\n";
  }
  if (jumps)
    for (int i = 0; i < 630; ++i) s << 1.1 + 0.3 * i << " key W\n";
  return s.str();
}

TEST(BossE2E, JumpsWithinReachWinTheFightOneHitPerCharge) {
  SimDir d;
  d.Write("in.txt", Script(true));
  auto r = RunSim(std::string(kArgs) + " --input " + d.File("in.txt"), d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(r.trace.empty());

  bool sawHelp = false, sawBoss = false, sawHelp2 = false, home = true;
  int health = 5, lastLine = -1;
  std::set<int> closing;  // lines he speaks once fallen
  for (const json& row : r.trace) {
    SCOPED_TRACE(testing::Message() << "t " << row["t"]);
    sawHelp = sawHelp || HasPanel(row, "infoBantuanPanel");
    if (!row["bossZ"].is_null()) {
      if (!sawBoss) {
        EXPECT_GT(row["distance"].get<double>(), 315.0) << "he comes past 315";
      }
      sawBoss = true;
      const int line = row["bossLine"];
      EXPECT_GE(line, lastLine) << "the conversation only moves on";
      lastLine = line;
      if (line == 4) sawHelp2 = sawHelp2 || HasPanel(row, "infoBantuan2Panel");
      if (row["celulukHealth"] == 0 && HasPanel(row, "infoCelulukPanel")) closing.insert(line);
      if (line >= 5 && row["state"] == "Play") {
        EXPECT_TRUE(HasPanel(row, "celulukHealthBarPanel")) << "his health shows in the fight";
      }
      const double z = row["bossZ"];
      if (z >= 17.0) home = true;
      const int h = row["celulukHealth"];
      if (h < health) {
        EXPECT_EQ(h, health - 1);
        EXPECT_LE(z, 4.0) << "hit only within reach";
        EXPECT_TRUE(home) << "one hit per charge";
        home = false;
        health = h;
      }
    }
  }
  EXPECT_TRUE(sawHelp);
  EXPECT_TRUE(sawBoss);
  EXPECT_TRUE(sawHelp2);
  EXPECT_EQ(health, 0);
  EXPECT_EQ(closing, (std::set<int>{5, 6, 7})) << "his last words, then the win";
  EXPECT_EQ(lastLine, 8);

  const json& end = r.trace.back();
  EXPECT_EQ(end["state"], "Pause");
  EXPECT_TRUE(HasPanel(end, "winPanel"));
  EXPECT_EQ(r.summary["result"], "won");
}

TEST(BossE2E, AHeroWhoNeverJumpsLeavesHimUnharmedAndTheCycleRepeats) {
  SimDir d;
  d.Write("in.txt", Script(false));
  auto r = RunSim(std::string(kArgs) + " --input " + d.File("in.txt"), d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int charges = 0, returns = 0;
  bool close = false, far = false;
  for (const json& row : r.trace) {
    EXPECT_EQ(row["celulukHealth"], 5);
    if (row["bossZ"].is_null()) continue;
    const double z = row["bossZ"];
    if (z <= 4.0 && !close) ++charges;
    if (z >= 17.0 && close && !far) ++returns;
    close = z <= 4.0 ? true : (z >= 17.0 ? false : close);
    far = z >= 17.0;
  }
  EXPECT_GE(charges, 4);
  EXPECT_GE(returns, 4);
  EXPECT_EQ(r.summary["result"], "running");
}

}  // namespace
