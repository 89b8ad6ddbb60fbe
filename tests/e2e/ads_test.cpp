// The rewarded continue played through the simulator: a lost run, the advertisement, and
// the run going on (or not), with the simulated network's options.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/e2e/sim_support.h"

namespace {

using e2e::At;
using e2e::HasPanel;
using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;

const char* kRun = "--scene 3 --pref tutorial=6 --pref story=1i --pref gong=0";

// Times at which the game-over panel opens.
std::vector<double> GameOvers(const std::vector<json>& trace) {
  // Only the step from hidden to shown is recorded, so a panel that stays open for many rows gives
  // one time. Shown at 10.0 to 12.0 and again from 20.0, it yields {10.0, 20.0}; a panel already
  // open in the first row counts too.
  std::vector<double> out;
  bool shown = false;
  for (const json& r : trace) {
    const bool now = HasPanel(r, "PanelGameOver");
    if (now && !shown) out.push_back(r["t"]);
    shown = now;
  }
  return out;
}

using Clicks = std::vector<std::pair<double, std::string>>;

// Tap to play at 1 s (or the given start), then the clicks.
std::string Script(const Clicks& clicks, const Clicks& start = {{1, "BtnPlayGame"}}) {
  // The start clicks are written before the others and nothing is sorted, so callers list the
  // times in ascending order. The default start gives the line "1.000000 click BtnPlayGame".
  std::string s;
  for (const Clicks* list : {&start, &clicks})
    for (const auto& [t, name] : *list) s += std::to_string(t) + " click " + name + "\n";
  return s;
}

// The run is deterministic: a first pass finds when it is lost, the second one plays the
// same run with the clicks timed from there.
double FirstLoss(const std::string& args = kRun, const Clicks& start = {{1, "BtnPlayGame"}}) {
  SimDir d;
  d.Write("in.txt", Script({}, start));
  auto r = RunSim(args + " --seconds 40 --input " + d.File("in.txt"), d);
  const auto overs = GameOvers(r.trace);
  // -1 means that no game-over panel opened within the 40 seconds. Callers assert a value above 0
  // before they time clicks from it.
  return overs.empty() ? -1 : overs.front();
}

int Controllers(const json& scene) {
  int n = 0;
  // The lambda is held in a std::function because it calls itself for the children. Both root
  // lists of the dump are walked, so a controller is counted whether it hangs in the scene or
  // among the persistent objects.
  std::function<void(const json&)> walk = [&](const json& o) {
    for (const auto& c : o["components"]) n += c == "RewardedAdController";
    for (const auto& k : o["children"]) walk(k);
  };
  for (const char* part : {"objects", "persistent"})
    for (const auto& o : scene[part]) walk(o);
  return n;
}

TEST(AdsE2E, AWatchedAdvertisementContinuesTheRunAndTheNextLossCanContinueAgain) {
  const double lost = FirstLoss();
  ASSERT_GT(lost, 0) << "the hero who is not steered loses the run";
  // With a loss at 20.0 the button is pressed at 20.5 and the card closed at 26.0, half a second
  // after a 5-second advertisement has run out.
  const double press = lost + 0.5, close = press + 5.5;
  SimDir d;
  d.Write("in.txt", Script({{press, "BtnContinue"},
                            {press + 0.05, "BtnContinue"},  // a double click
                            {close, "BtnCloseAd"}}));
  auto r = RunSim(std::string(kRun) + " --ad-length 5 --seconds 60 --log " + d.File("log.txt") +
                      " --input " + d.File("in.txt"),
                  d);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // This row comes half a second before the press, so it shows the offer as it stands at the loss.
  const json& over = At(r.trace, lost);
  EXPECT_EQ(over["state"], "Dead");
  EXPECT_EQ(over["ad"]["state"], "loaded");
  EXPECT_EQ(over["ad"]["button"], true) << "offered once an advertisement is loaded";

  const json& showing = At(r.trace, press + 0.5);
  EXPECT_TRUE(showing["ad"]["card"]);
  EXPECT_EQ(showing["ad"]["state"], "showing");
  EXPECT_EQ(showing["ad"]["button"], false);
  EXPECT_EQ(showing["timeScale"], 0.0) << "the run waits behind the card";

  const json& back = At(r.trace, close + 0.05);
  EXPECT_EQ(back["state"], "Play");
  EXPECT_GE(back["lives"].get<int>(), 1);
  EXPECT_GE(back["angryBar"].get<double>(), 49.9);
  EXPECT_FALSE(back["ad"]["card"]);
  EXPECT_FALSE(HasPanel(back, "PanelGameOver"));

  // About five seconds under the shield, counted from the resume.
  double immuneUntil = -1;
  // The first row after the close without immunity ends the shield. If no such row exists the
  // value stays -1, and if the shield never began the difference is near 0; the check below fails
  // in both cases.
  for (const json& row : r.trace)
    if (row["t"].get<double>() > close && !row["immune"]) {
      immuneUntil = row["t"];
      break;
    }
  EXPECT_NEAR(immuneUntil - close, 5.0, 0.1);

  const std::string log = e2e::ReadFile(d.File("log.txt"));
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Ad Showed"), 1u) << "a double click shows one advertisement";
  EXPECT_EQ(count("Ad Closed"), 1u);

  const auto overs = GameOvers(r.trace);
  // The first opening is the loss that was continued and the second comes after the resume. The
  // size is asserted first because overs[1] is read next.
  ASSERT_EQ(overs.size(), 2u) << "the continued run is lost again";
  const json& second = At(r.trace, overs[1]);
  EXPECT_EQ(second["ad"]["state"], "loaded") << "the next advertisement is ready";
  EXPECT_EQ(second["ad"]["button"], true);
}

TEST(AdsE2E, SkippedOrFailedAdvertisementsLeaveTheRunLost) {
  const double lost = FirstLoss();
  ASSERT_GT(lost, 0);
  struct Case {
    const char* args;
    bool card;
  };
  // The two cases fail at different points: one advertisement shows its card and is skipped after
  // 1 of its seconds, the other never gets a card. Both must end in the same state.
  for (const Case& c : {Case{" --ad-skip-at 1", true}, Case{" --ad-fail-show", false}}) {
    SCOPED_TRACE(c.args);
    SimDir d;
    d.Write("in.txt", Script({{lost + 0.5, "BtnContinue"}}));
    auto r = RunSim(std::string(kRun) + c.args + " --seconds " + std::to_string(lost + 6) +
                        " --input " + d.File("in.txt"),
                    d);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(At(r.trace, lost + 0.6)["ad"]["card"], c.card);
    // 3.5 seconds after the press, so a card skipped at 1 second is long gone.
    const json& after = At(r.trace, lost + 4);
    EXPECT_EQ(after["state"], "Dead");
    EXPECT_TRUE(HasPanel(after, "PanelGameOver"));
    // A showing card holds the time scale at 0, so it has to return to 1 even when no continue was
    // earned.
    EXPECT_EQ(after["timeScale"], 1.0);
    EXPECT_EQ(r.trace.back()["ad"]["state"], "loaded") << "and the next one is fetched";
  }
}

TEST(AdsE2E, WithoutFillTheRetriesBackOff) {
  SimDir d;
  auto r = RunSim(std::string(kRun) + " --ad-fill 0 --ad-latency 0 --seconds 70", d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<double> failures;
  std::string last;
  for (const json& row : r.trace) {
    const std::string s = row["ad"]["state"];
    // Only the change into "failed" is noted, so a state that lasts for many rows counts as one
    // failure.
    if (s == "failed" && last != "failed") failures.push_back(row["t"]);
    EXPECT_NE(row["ad"]["button"], true);
    last = s;
  }
  ASSERT_GE(failures.size(), 6u);
  // Six failures give five gaps, which double each time: 1, 2, 4, 8 and 16 seconds. Their sum of
  // 31 fits well inside the 70 simulated seconds.
  for (size_t i = 1; i < 6; ++i)
    EXPECT_NEAR(failures[i] - failures[i - 1], 1 << (i - 1), 0.05) << "gap " << i;
}

TEST(AdsE2E, AfterRetryTheContinueStillWorksWithOneController) {
  const double lost = FirstLoss();
  ASSERT_GT(lost, 0);
  // Retry, play again, and find the second loss.
  const double retry = lost + 0.5, play = retry + 1;
  auto clicks =
      std::vector<std::pair<double, std::string>>{{retry, "BtnRetry"}, {play, "BtnPlayGame"}};
  SimDir probe;
  probe.Write("in.txt", Script(clicks));
  // This second pass exists only to time the loss after the retry. The last pass repeats the same
  // clicks and adds one after that loss, so everything up to overs[1] plays out the same.
  auto first = RunSim(std::string(kRun) + " --seconds 70 --input " + probe.File("in.txt"), probe);
  const auto overs = GameOvers(first.trace);
  ASSERT_EQ(overs.size(), 2u);
  const double press = overs[1] + 0.5;
  clicks.push_back({press, "BtnContinue"});
  SimDir d;
  d.Write("in.txt", Script(clicks));
  // The skip at 6 comes after the 5-second length, so here it closes a fully watched
  // advertisement, unlike the skip at 1 in the test above. The run stops half a second after that
  // close.
  auto r = RunSim(std::string(kRun) + " --ad-skip-at 6 --ad-length 5 --seconds " +
                      std::to_string(press + 6.5) + " --dump-scene " + d.File("scene.json") +
                      " --input " + d.File("in.txt"),
                  d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(At(r.trace, overs[1])["ad"]["button"], true) << "the new scene's button is bound";
  const json& back = r.trace.back();
  EXPECT_EQ(back["state"], "Play");
  EXPECT_GE(back["lives"].get<int>(), 1);

  // The retry has loaded the scene a second time, and a controller made anew with each load would
  // bring the count to 2.
  EXPECT_EQ(Controllers(json::parse(e2e::ReadFile(d.File("scene.json")))), 1);
}

TEST(AdsE2E, ThroughTheSplashAndTheMenusTheContinueWorksToo) {
  // Every saved key present, so the main menu keeps them, and the story already seen.
  const std::string args =
      "--pref tutorial=6 --pref story=1i --pref gong=0 --pref masterVolume=1 "
      "--pref musicVolume=1 --pref sfxVolume=1";
  // Both clicks name the same button, but they land in different scenes, so the gap between them
  // has to cover the loading.
  const Clicks start = {{3, "BtnPlayGame"}, {5, "BtnPlayGame"}};  // the menu, then tap to play
  const double lost = FirstLoss(args, start);
  ASSERT_GT(lost, 0);
  SimDir d;
  d.Write("in.txt", Script({{lost + 0.5, "BtnContinue"}}, start));
  // The press is at lost + 0.5 and the skip 6 seconds later, which leaves half a second of resumed
  // play for the last row.
  auto r = RunSim(args + " --ad-skip-at 6 --ad-length 5 --seconds " + std::to_string(lost + 7) +
                      " --dump-scene " + d.File("scene.json") + " --input " + d.File("in.txt"),
                  d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.trace.front()["scene"], 0);
  EXPECT_EQ(r.trace.front()["ad"]["state"], "not-requested") << "made with the splash";
  EXPECT_EQ(At(r.trace, lost)["ad"]["button"], true);
  EXPECT_EQ(r.trace.back()["scene"], 3);
  EXPECT_EQ(r.trace.back()["state"], "Play");
  EXPECT_EQ(Controllers(json::parse(e2e::ReadFile(d.File("scene.json")))), 1);
}

}  // namespace
