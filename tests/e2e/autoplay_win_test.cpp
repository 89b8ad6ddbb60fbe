// The whole game from a fresh profile, played by the autopilot through input alone:
// menu, story, tutorial, the run, the help card, the Celuluk, the win. Three fixed
// seeds, each a separate test, labelled "autoplay" (ctest -L autoplay).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/e2e/sim_support.h"

namespace {

class AutoplayWins : public testing::TestWithParam<int> {};

TEST_P(AutoplayWins, FromAFreshProfileToTheWinPanel) {
  e2e::SimDir d;
  auto r = e2e::RunSim("--autoplay --trace-every 10 --seed " + std::to_string(GetParam()) +
                           " --prefs-dir " + d.path(),
                       d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.summary["result"], "won") << r.out;
  EXPECT_EQ(r.summary["celulukHealth"], 0);
  ASSERT_FALSE(r.trace.empty());
  bool story = false;
  for (const auto& row : r.trace) story = story || row["scene"] == 2;
  EXPECT_TRUE(story) << "through the menu and the story, as a new player";
  const auto& end = r.trace.back();
  EXPECT_EQ(end["tutorial"], 6.0);
  EXPECT_EQ(end["story"], 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayWins, testing::Values(1, 2, 5));

// A name the content lacks, a set-up fault, a save that fails: each writes a warning or
// an error. A whole game as a new player meets it writes none, in the log file or on
// standard error.
TEST(AutoplayLog, AFullGameFromAFreshProfileWritesNoWarningOrErrorLine) {
  e2e::SimDir d;
  const std::string log = d.File("log.txt");
  auto r = e2e::RunSim("--autoplay --seed 3 --log " + log + " --prefs-dir " + d.path(), d, false);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.summary["result"], "won") << r.out;
  std::string bad;
  std::istringstream in(e2e::ReadFile(log) + r.err);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines)
    if (line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) bad += line + "\n";
  EXPECT_GT(lines, 1000) << "the log holds the whole game";
  EXPECT_EQ(bad, "");
}

}  // namespace
