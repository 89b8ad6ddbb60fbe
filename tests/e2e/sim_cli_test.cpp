/*
 * Runs the simulator as a separate process and pins down its command-line contract: what a good
 * run reports, how preferences are typed and saved, and how bad input is refused. Each test makes
 * its own SimDir, writes any script it needs there, and passes the arguments to RunSim, which
 * returns the exit code, both output streams, the parsed trace rows and the summary. Checks on the
 * exit code or row count come before indexing into the trace, because a failed run may leave it
 * empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/sim_support.h"

using e2e::RunSim;
using e2e::SimDir;

TEST(SimCli, GameplaySceneRunsAndTracesStart) {
  SimDir d;
  auto r = RunSim("--scene 3 --frames 5", d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.trace.size(), 5u);
  // contains() also accepts a field whose value is null, so a preference that was never set still
  // has to appear in the row.
  for (const char* field :
       {"frame",         "t",        "scene",       "state",         "timeScale",     "distance",
        "worldDistance", "score",    "speed",       "lives",         "angryBar",      "angryLevel",
        "peopleSave",    "powerUps", "totalPeople", "totalPowerUps", "celulukHealth", "lane",
        "input",         "heroX",    "heroY",       "immune",        "tutorial",      "gong",
        "story",         "panels"})
    EXPECT_TRUE(r.trace[0].contains(field)) << field;
  EXPECT_EQ(r.trace[0]["frame"], 1);
  EXPECT_EQ(r.trace[4]["state"], "Start");
  // Frames count from 1 and t is the time at the end of the frame, so index 4 is frame 5, at 5/60
  // s.
  EXPECT_NEAR(r.trace[4]["t"].get<double>(), 5.0 / 60.0, 1e-9);
  EXPECT_EQ(r.summary["result"], "running");
  EXPECT_EQ(r.summary["frames"], 5);
  EXPECT_TRUE(r.summary.contains("simMsPerFrame"));
}

TEST(SimCli, PrefsAreTypedAndWrittenBeforeTheFirstFrame) {
  SimDir d;
  auto r = RunSim("--scene 3 --frames 1 --prefs-dir " + d.File("prefs") +
                      " --pref tutorial=6 --pref gong=2.0 --pref story=1i",
                  d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.trace[0]["tutorial"], 6.0);
  EXPECT_EQ(r.trace[0]["gong"], 2.0);
  // The JSON library treats 1 and 1.0 as equal, so the comparison below cannot tell an integer
  // from a float by itself.
  EXPECT_TRUE(r.trace[0]["story"].is_number_integer());
  EXPECT_EQ(r.trace[0]["story"], 1);
  auto saved = nlohmann::json::parse(e2e::ReadFile(d.File("prefs/prefs.json")));
  EXPECT_EQ(saved["values"]["story"]["t"], "i");
  EXPECT_EQ(saved["values"]["tutorial"]["t"], "f");
}

// In bad.txt the first command is valid, so the whole script has to be checked before the run
// starts.
TEST(SimCli, BadInputGetsOneLineExitTwoAndTouchesNothing) {
  SimDir d;
  d.Write("bad.txt", "0.5 click BtnPlayGame\n1 kick A\n");
  d.Write("good.txt", "1 key A\n");
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--scene", "--scene needs a value"},
      {"--frames ten", "--frames: 'ten' is not a whole number"},
      {"--pref tutorial", "--pref needs KEY=VALUE"},
      {"--pref story=1.5i", "--pref story: '1.5i' is not an integer"},
      {"--pref gong=lots", "--pref gong: 'lots' is not a number"},
      {"--input " + d.File("bad.txt"), "input:2: unknown command 'kick'"},
      {"--input " + d.File("missing.txt"), "cannot read input file"},
      {"--scene 42", "scene 42 is not in the scene table"},
      {"--seconds 3 --frames 3", "give --seconds or --frames, not both"},
      {"--log-level loud", "--log-level: 'loud' is not one of"},
  };
  for (const auto& c : cases) {
    std::string prefs = d.File("prefs");
    // The valid --pref would be saved if the run went ahead. It also follows a bare --scene, which
    // must not take the next option as its value.
    auto r = RunSim(c.args + " --pref tutorial=3 --prefs-dir " + prefs, d, false);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
    EXPECT_FALSE(std::filesystem::exists(prefs)) << c.args << " wrote preferences";
  }
}

TEST(SimCli, ClickOnAMissingWidgetIsReportedAndTheRunGoesOn) {
  SimDir d;
  d.Write("in.txt", "0.1 click NoSuchButton\n");
  auto r = RunSim("--scene 3 --frames 20 --input " + d.File("in.txt"), d);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("no active widget named 'NoSuchButton'"), std::string::npos) << r.err;
  // Twenty frames last a third of a second, so the click at 0.1 s falls well inside the run, and
  // stopping there would leave fewer rows.
  EXPECT_EQ(r.trace.size(), 20u);
}
