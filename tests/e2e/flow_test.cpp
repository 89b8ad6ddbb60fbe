// The game from launch, as a player meets it, through the simulator: splash, menu,
// story, the run; settings; credits; quitting.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/e2e/sim_support.h"

namespace {

using e2e::HasPanel;
using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;

// The first trace line where pred holds, or null.
template <class P>
const json* First(const e2e::SimRun& r, P pred) {
  // Rows are searched in trace order, so the match is the earliest one. The pointer leads into
  // r.trace and holds only while that run lives unchanged. Null means no row matched, so callers
  // assert it before reading through it.
  for (const json& j : r.trace)
    if (pred(j)) return &j;
  return nullptr;
}
// A set drops order and repeats: comparing it with an exact set also proves which scenes were
// never traced, but not the order they came in.
std::set<int> Scenes(const e2e::SimRun& r) {
  std::set<int> s;
  for (const json& j : r.trace) s.insert(j["scene"].get<int>());
  return s;
}
// Works only after a run given --prefs-dir d.File("prefs"). Each value is an object, with its type
// under "t" and the number under "v".
json Saved(const SimDir& d) {
  return json::parse(e2e::ReadFile(d.File("prefs/prefs.json")))["values"];
}
// The objects of a dump with this name, wherever they hang.
void Collect(const json& o, const std::string& name, std::vector<json>& out) {
  // A match doesn't end the descent, so an object nested inside a namesake is found too. Each
  // match is copied out with its whole subtree.
  if (o["name"] == name) out.push_back(o);
  for (const json& c : o["children"]) Collect(c, name, out);
}
// Searches the scene's own roots only; what the dump lists under "persistent" is left out.
std::vector<json> Named(const json& dump, const std::string& name) {
  std::vector<json> out;
  for (const json& o : dump["objects"]) Collect(o, name, out);
  return out;
}

TEST(Flow, FirstLaunchGoesThroughTheStoryIntoTheTutorialRun) {
  SimDir d;
  auto r = RunSim("--seconds 20 --prefs-dir " + d.File("prefs") + " --input " +
                      std::string(BARONG_E2E_DIR) + "/first_launch.txt --dump-scene " +
                      d.File("dump.json"),
                  d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.trace.front()["scene"], 0);
  const json* menu = First(r, [](const json& j) { return j["scene"] == 1; });
  ASSERT_TRUE(menu);
  for (const char* k : {"tutorial", "gong", "story"}) EXPECT_EQ((*menu)[k], 0.0) << k;
  // The loading panel appears while the trace still reports scene 1, so it covers the menu before
  // the next scene takes over.
  const json* loading = First(r, [](const json& j) { return HasPanel(j, "loadingPanel"); });
  ASSERT_TRUE(loading);
  EXPECT_EQ((*loading)["scene"], 1);
  const json* story = First(r, [](const json& j) { return j["scene"] == 2; });
  ASSERT_TRUE(story);
  const json* plea = First(r, [](const json& j) { return HasPanel(j, "endStoryPanel"); });
  ASSERT_TRUE(plea) << "the story plays on to its end panel";
  EXPECT_LT((*plea)["t"].get<double>(), 18.0);
  const json* run = First(r, [](const json& j) { return j["scene"] == 3; });
  ASSERT_TRUE(run);
  // The JSON library holds 1 and 1.0 equal, so the value check below would also pass for a float;
  // the stored type needs its own check.
  EXPECT_TRUE((*run)["story"].is_number_integer());
  EXPECT_EQ((*run)["story"], 1);
  EXPECT_EQ(r.trace.back()["scene"], 3);
  EXPECT_EQ(r.trace.back()["tutorial"], 0.0);
  json saved = Saved(d);
  for (const char* k : {"masterVolume", "musicVolume", "sfxVolume"})
    EXPECT_EQ(saved[k]["v"], 1.0) << k;
  // The tutorial layout: the arena leads the street.
  json dump = json::parse(e2e::ReadFile(d.File("dump.json")));
  EXPECT_FALSE(Named(dump, "TutorialArena").empty());

  // A second launch on the same profile: play goes straight to the run.
  d.Write("second.txt", "0.5 click BtnPlayGame\n");
  // The same prefs folder carries story=1 over from the first launch. The exact set then fails if
  // scene 2 turns up again.
  auto again =
      RunSim("--seconds 3 --prefs-dir " + d.File("prefs") + " --input " + d.File("second.txt"), d);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Scenes(again), (std::set<int>{0, 1, 3}));
}

// What scripts/play.sh runs without a display: the autopilot from a fresh profile gets
// through the menu and the story by clicks alone, into the run.
TEST(Flow, AutopilotClicksThroughTheMenuAndTheStoryIntoTheRun) {
  SimDir d;
  auto r = RunSim("--autoplay --seconds 25", d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Scenes(r), (std::set<int>{0, 1, 2, 3}));
  const json* playing = First(r, [](const json& j) { return j["state"] == "Play"; });
  ASSERT_TRUE(playing);
  EXPECT_EQ((*playing)["scene"], 3);
  EXPECT_EQ((*playing)["story"], 1);
}

TEST(Flow, SettingsSaveShowAndResetTheProgress) {
  SimDir d;
  // A player who has seen the story and finished the tutorial.
  const std::string player =
      " --pref gong=2 --pref tutorial=6 --pref story=1i --pref masterVolume=1"
      " --pref musicVolume=1 --pref sfxVolume=1";
  d.Write("settings.txt",
          "0.5 click BtnSettings\n"
          "1 click masterSlider\n"       // the bar's middle: 0.5
          "1.3 down 270 460\n1.35 up\n"  // on the card over the play button
          "1.5 click BtnCloseSettings\n"
          "2 click BtnSettings\n"  // shows what was saved
          "2.5 click BtnDeleteData\n"
          "3 click BtnCloseSettings\n"
          "3.5 click BtnPlayGame\n");
  auto r = RunSim("--seconds 5 --prefs-dir " + d.File("prefs") + player + " --input " +
                      d.File("settings.txt") + " --dump-scene " + d.File("dump.json"),
                  d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // After the slider click at 1 s and before the press at 1.3 s, so only the master volume can
  // have changed.
  const json* half = First(r, [](const json& j) { return j["t"] > 1.05 && j["t"] < 1.1; });
  ASSERT_TRUE(half);
  // The slider at 0.5 gives -25 on the mixer, while the untouched music, still at 1, stays at 0.
  EXPECT_EQ((*half)["mixer"]["MasterVolume"], -25.0);
  EXPECT_EQ((*half)["mixer"]["MusicVolume"], 0.0);
  // After the press at 1.3 s and the reopening at 2 s, but before the data is deleted at 2.5 s, so
  // the story flag must still be 1.
  const json* reopened = First(r, [](const json& j) { return j["t"] > 2.1; });
  ASSERT_TRUE(reopened);
  EXPECT_EQ((*reopened)["scene"], 1) << "nothing reached the play button under the panel";
  EXPECT_EQ((*reopened)["story"], 1);
  json saved = Saved(d);
  // The reset clears progress but not volume: master keeps its 0.5 while gong drops from 2 to 0.
  // The story went in as an integer (1i) and comes back with the float type.
  EXPECT_EQ(saved["masterVolume"]["v"], 0.5);
  EXPECT_EQ(saved["gong"]["v"], 0.0);
  EXPECT_EQ(saved["story"]["t"], "f");
  EXPECT_EQ(r.trace.back()["scene"], 2) << "after the data reset, play shows the story again";
}

TEST(Flow, SettingsPanelShowsTheSavedValuesWhenReopened) {
  SimDir d;
  d.Write("reopen.txt",
          "0.5 click BtnSettings\n1 click musicSlider\n1.5 click BtnCloseSettings\n"
          "2 click BtnSettings\n");
  // The run stops at 2.5 s with the panel open again, so the dump holds the sliders as they were
  // refilled.
  auto r = RunSim("--seconds 2.5 --prefs-dir " + d.File("prefs") + " --input " +
                      d.File("reopen.txt") + " --dump-scene " + d.File("dump.json"),
                  d, false);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json dump = json::parse(e2e::ReadFile(d.File("dump.json")));
  auto music = Named(dump, "musicSlider");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]["value"], 0.5);
  // The slider nobody touched stays at full, so the music value didn't spill over to it.
  EXPECT_EQ(Named(dump, "masterSlider")[0]["value"], 1.0);
}

TEST(Flow, CreditsRollThenHomeAndOneAudioApplierThroughout) {
  SimDir d;
  d.Write("credits.txt", "0.5 click BtnAbout\n3 click btnHome\n19 click btnHome\n");
  auto r = RunSim("--seconds 21 --prefs-dir " + d.File("prefs") + " --input " +
                      d.File("credits.txt") + " --dump-scene " + d.File("dump.json"),
                  d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The click at 3 s finds no active button. That leaves a message on standard error, and the run
  // still exits with 0.
  EXPECT_NE(r.err.find("no active widget named 'btnHome'"), std::string::npos)
      << "hidden while the roll runs: " << r.err;
  const json* credits = First(r, [](const json& j) { return j["scene"] == 4; });
  ASSERT_TRUE(credits);
  EXPECT_TRUE(HasPanel(*credits, "creditPanel"));
  // The time bound skips the menu rows from before the credits, which would otherwise match first.
  const json* back = First(r, [](const json& j) { return j["scene"] == 1 && j["t"] > 5; });
  ASSERT_TRUE(back) << "home returns to the menu";
  EXPECT_GT((*back)["t"].get<double>(), 19.0);
  json dump = json::parse(e2e::ReadFile(d.File("dump.json")));
  EXPECT_EQ(dump["scene"], 1);
  // The menu has been entered twice by now, so a second applier made on the return would be
  // counted here among the persistent roots.
  int appliers = 0;
  for (const json& o : dump["persistent"])
    for (const auto& c : o["components"]) appliers += c == "MusicPlayer" ? 1 : 0;
  EXPECT_EQ(appliers, 1);
}

TEST(Flow, QuitAsksFirstAndExitEndsTheRunCleanly) {
  SimDir d;
  d.Write("quit.txt", "0.5 click BtnQuit\n1 click BtnCancel\n1.5 click BtnQuit\n2 click BtnExit\n");
  auto r = RunSim("--seconds 10 --input " + d.File("quit.txt"), d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json* asked = First(r, [](const json& j) { return HasPanel(j, "confirmPanel"); });
  ASSERT_TRUE(asked);
  // Between the cancel at 1 s and the second BtnQuit at 1.5 s, when the panel must be gone.
  const json* cancelled = First(r, [](const json& j) { return j["t"] > 1.1 && j["t"] < 1.4; });
  ASSERT_TRUE(cancelled);
  EXPECT_FALSE(HasPanel(*cancelled, "confirmPanel"));
  // Exit is clicked at 2 s, which is 120 frames at 60 a second, with 5 to spare; the full 10 s
  // would be 600.
  EXPECT_LT(r.summary["frames"].get<int>(), 2 * 60 + 5) << "ended at the exit, not at 10 s";
}

}  // namespace
