// The run's seed: the one given; else fixed in the simulator, fresh in the window and page.
#include <gtest/gtest.h>

#include "platform/app/options.h"

namespace {

TEST(RunSeed, GivenFixedOrFreshByProgram) {
  app::Options given;
  given.seed = 42;
  for (app::Program p : {app::kSim, app::kWindow, app::kWeb})
    EXPECT_EQ(app::RunSeed(p, given), 42u) << app::ProgramName(p);
  const app::Options none;
  EXPECT_EQ(app::RunSeed(app::kSim, none), 1u) << "a simulated run is a function of its arguments";
  EXPECT_EQ(app::RunSeed(app::kSim, none), 1u);
  for (app::Program p : {app::kWindow, app::kWeb})
    EXPECT_NE(app::RunSeed(p, none), app::RunSeed(p, none)) << app::ProgramName(p);
}

}  // namespace
