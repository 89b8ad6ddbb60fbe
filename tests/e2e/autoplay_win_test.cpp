// The whole game from a fresh profile, played by the autopilot through input alone:
// menu, story, tutorial, the run, the help card, the Celuluk, the win. Three fixed
// seeds, each a separate test, labelled "autoplay" (ctest -L autoplay).
#include <gtest/gtest.h>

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

}  // namespace
