// Runs kept as replays and played again through the simulator: the same summary and
// trace, a continued run, and files that cannot be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "autopilot/replay_file.h"
#include "tests/e2e/sim_support.h"

namespace {

using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;
namespace fs = std::filesystem;

// Shared start of the runs in these tests; each adds its own length, input script and prefs
// folder. The three values set here are half of the six that the menu test below needs; it adds
// the three volumes itself.
const char* kRun = "--scene 3 --pref tutorial=6 --pref story=1i --pref gong=0";

// A summary without the timing, which no two runs share.
json Kept(json s) {
  // The summary is taken by value, so the caller's own keeps its timing. Erasing a key that is not
  // there does nothing, so a summary without autoplay time passes through as well.
  s.erase("simMsPerFrame");
  s.erase("autoplayMsPerFrame");
  return s;
}

// A file that cannot be read marks the test failed but does not stop it: gtest's ASSERT macros
// need a function returning void, so EXPECT is used and r goes back as the reader left it.
replay::Replay Load(const std::string& path) {
  replay::Replay r;
  std::string why;
  EXPECT_TRUE(replay::ReadFile(path, r, why)) << why;
  return r;
}

void Save(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before a simulator started next reads them. Binary mode keeps them exactly as given.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The frame of the first row showing the panel.
long long FirstWith(const std::vector<json>& trace, const std::string& panel) {
  for (const json& r : trace)
    if (e2e::HasPanel(r, panel)) return r["frame"];
  // No row showed the panel. Callers assert a frame above 0 before they turn it into script times.
  return -1;
}

TEST(ReplayE2E, ARunKeptInTheSimulatorPlaysBackToTheSameSummaryAndTrace) {
  SimDir d;
  d.Write("in.txt",
          "1 click BtnPlayGame\n2 swipe left\n3.5 swipe up\n5 key D\n6 swipe down\n"
          "8 down 300 500\n8.1 move 310 400\n8.2 up\n");
  // Until its end: the game-over panel.
  auto original =
      RunSim(std::string(kRun) + " --prefs-dir " + d.File("p") + " --input " + d.File("in.txt"), d);
  ASSERT_EQ(original.exitCode, 0) << original.err;
  // The one run made in this folder is both the last and the best, so both files must be there.
  ASSERT_TRUE(fs::exists(d.File("p/last-run.replay")));
  ASSERT_TRUE(fs::exists(d.File("p/best-run.replay")));

  // Neither scene, saved values nor input script is passed: whatever the run depended on has to
  // come out of the replay file.
  auto played = RunSim("--replay " + d.File("p/last-run.replay"), d);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(Kept(played.summary), Kept(original.summary));
  // Equal lengths are asserted first, so the loop below can index both traces. It then stops at
  // the first frame that differs instead of reporting each one after it.
  ASSERT_EQ(played.trace.size(), original.trace.size());
  for (size_t i = 0; i < played.trace.size(); ++i) {
    json a = original.trace[i], b = played.trace[i];
    ASSERT_EQ(a, b) << "frame " << i + 1;
  }
}

// The second run of a process starts from what the first one left (counters, clocks,
// the generator, an advertisement already loaded): its replay still plays alone.
TEST(ReplayE2E, ASecondRunAfterARetryPlaysBackOnItsOwn) {
  // A first simulator run only finds the frame on which the unsteered hero loses. The second run
  // repeats the same opening click, so it loses on that frame too and the retry can be timed from
  // it.
  SimDir probe;
  probe.Write("in.txt", "1 click BtnPlayGame\n");
  auto first = RunSim(std::string(kRun) + " --seconds 40 --input " + probe.File("in.txt"), probe);
  const long long lost = FirstWith(first.trace, "PanelGameOver");
  ASSERT_GT(lost, 0) << "the hero who is not steered loses the run";

  SimDir d;
  // Frames become script seconds at 60 a second, plus one second for the panel to be up. Lost at
  // frame 1200, the retry is clicked at 21 s, the new run started at 22 s and the swipe made at 24
  // s.
  const double retry = lost / 60.0 + 1;
  d.Write("in.txt", "1 click BtnPlayGame\n" + std::to_string(retry) + " click BtnRetry\n" +
                        std::to_string(retry + 1) + " click BtnPlayGame\n" +
                        std::to_string(retry + 3) + " swipe right\n");
  // The 40 s after the retry give the second run as long to be lost as the probe had. The "dead"
  // result checked below confirms that it did end within them.
  auto both = RunSim(std::string(kRun) + " --seconds " + std::to_string(retry + 40) +
                         " --prefs-dir " + d.File("p") + " --input " + d.File("in.txt"),
                     d);
  ASSERT_EQ(both.exitCode, 0) << both.err;
  const replay::Replay second = Load(d.File("p/last-run.replay"));
  EXPECT_FALSE(second.builtBeforeFirstFrame) << "the retry built it at a frame's start";
  EXPECT_EQ(json::parse(second.summary)["result"], "dead");

  auto played = RunSim("--replay " + d.File("p/last-run.replay"), d);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  // The expected summary is the one stored in the replay, which belongs to the second run alone.
  EXPECT_EQ(Kept(played.summary), json::parse(second.summary));
  // The trace of the replay is the tail of the two runs' trace, frame for frame.
  ASSERT_FALSE(played.trace.empty());
  const size_t offset = both.trace.size() - played.trace.size();
  for (const char* k : {"state", "distance", "score", "lives", "heroX", "heroY", "panels"})
    EXPECT_EQ(played.trace.back()[k], both.trace[offset + played.trace.size() - 1][k]) << k;
}

TEST(ReplayE2E, AContinuedRunPlaysBackWithItsContinueAndNoAdvertisement) {
  SimDir probe;
  probe.Write("in.txt", "1 click BtnPlayGame\n");
  auto first = RunSim(std::string(kRun) + " --seconds 40 --input " + probe.File("in.txt"), probe);
  const long long lost = FirstWith(first.trace, "PanelGameOver");
  ASSERT_GT(lost, 0);
  // The script presses continue half a second after the loss and closes the advertisement 5.5 s
  // later, half a second past the 5 s length given to it. Lost at frame 1200, that is 20.5 s and
  // 26 s.
  const double press = lost / 60.0 + 0.5, close = press + 5.5;

  SimDir d;
  d.Write("in.txt", "1 click BtnPlayGame\n" + std::to_string(press) + " click BtnContinue\n" +
                        std::to_string(close) + " click BtnCloseAd\n");
  auto original = RunSim(std::string(kRun) + " --ad-length 5 --seconds 70 --prefs-dir " +
                             d.File("p") + " --input " + d.File("in.txt"),
                         d);
  ASSERT_EQ(original.exitCode, 0) << original.err;
  const replay::Replay kept = Load(d.File("p/last-run.replay"));
  EXPECT_EQ(json::parse(kept.summary)["result"], "dead") << "lost again after the continue";
  // With the close at 26 s the replay must hold more than 1560 frames. One that had ended at the
  // first loss would stop near 1200.
  EXPECT_GT(kept.frames, static_cast<uint32_t>(close * 60)) << "the continue is in the run";

  auto played = RunSim("--replay " + d.File("p/last-run.replay"), d);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(Kept(played.summary), json::parse(kept.summary));
  const json& back = e2e::At(played.trace, close + 0.1);
  EXPECT_EQ(back["state"], "Play") << "the reward brought the run back";
  for (const json& row : played.trace) ASSERT_FALSE(row["ad"]["card"]) << "no advertisement shown";
  // One second after the press lies between the press and the close, so this row falls in the
  // wait: at 21.5 s when the two are at 20.5 s and 26 s.
  const json& waiting = e2e::At(played.trace, press + 1);
  EXPECT_EQ(waiting["timeScale"], 0.0) << "the run waits as it did behind the card";
}

// What the reader refuses, each with one line and exit code 2, nothing written.
TEST(ReplayE2E, FilesThatCannotBePlayedAreRefusedWithOneLine) {
  SimDir d;
  d.Write("in.txt", "1 click BtnPlayGame\n2 swipe left\n");
  // The run is cut off after 5 s, yet it still leaves a replay. That file is the good one from
  // which the damaged ones below are made.
  ASSERT_EQ(RunSim(std::string(kRun) + " --seconds 5 --prefs-dir " + d.File("p") + " --input " +
                       d.File("in.txt"),
                   d, false)
                .exitCode,
            0);
  std::ifstream in(d.File("p/last-run.replay"), std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), {});
  // A file that was never written reads as an empty string and is caught here, before the byte
  // edits below index into it.
  ASSERT_GT(good.size(), 100u);
  replay::Replay r;
  std::string why;
  ASSERT_TRUE(replay::Decode(good, r, why)) << why;
  // Changes a copy of the decoded replay and encodes it again, so the file is well formed and its
  // checksum fits. The reader then has to refuse the changed field itself, not the damage.
  auto encodeWith = [&](auto change) {
    replay::Replay c = r;
    change(c);
    return replay::Encode(c);
  };
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x20;
  std::string version = good;
  // Byte 4 is the one right after the four letters BRPL. It is changed without encoding again, yet
  // the message expected is about the format: the version has to be judged before the checksum.
  version[4] = 9;

  struct Case {
    const char* name;
    std::string bytes;  // empty with folder: a folder in its place
    const char* says;
    bool folder = false;
  };
  // Each case names words its message must contain, so a refusal for another reason fails. The
  // oversized file is four bytes over the limit, its tag plus kMaxFileBytes zeros. A physics step
  // of 1e-9 s would ask for over 16 million steps in one frame of 1/60 s.
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"text", "0.5 click BtnPlayGame\n", "not a replay file"},
      {"newer format", version, "this game plays format"},
      {"truncated", good.substr(0, good.size() / 2), "checksum"},
      {"one bit changed", flipped, "checksum"},
      {"oversized", "BRPL" + std::string(replay::kMaxFileBytes, '\0'), "larger than"},
      {"a folder", "", "not a regular file", true},
      {"unknown counter", encodeWith([](replay::Replay& c) {
         c.counters.push_back({"NoSuchCounter", 1});
       }),
       "NoSuchCounter"},
      {"endless physics step",
       encodeWith([](replay::Replay& c) { c.clocks.time.fixedDeltaTime = 1e-9f; }), "physics step"},
      {"summary not JSON", encodeWith([](replay::Replay& c) { c.summary = "{won"; }), "summary"},
      {"key beyond the keys", encodeWith([](replay::Replay& c) {
         // Key::Count is one past the last key. The event goes in front with frame 1 because the
         // script's first click comes only at 1 s, so the list stays in frame order.
         c.input.insert(c.input.begin(),
                        {1, {eng::Input::Event::KeyDown, eng::Key::Count, {}, false}});
       }),
       "a key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = d.File(std::string("bad-") + c.name);
    if (c.folder)
      fs::create_directories(file);
    else
      Save(file, c.bytes);
    // The file names come from the case names and hold spaces, hence the quotes around the path.
    auto out = RunSim("--replay '" + file + "' --trace " + d.File("t.jsonl"), d, false);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.err.find(c.says), std::string::npos) << out.err;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
    EXPECT_TRUE(out.out.empty());
    // The cases share one folder and one trace name, so a trace left behind by one case would fail
    // the later ones too.
    EXPECT_FALSE(fs::exists(d.File("t.jsonl"))) << "nothing written";
  }
}

TEST(ReplayE2E, AReplayThatEndsOtherwiseSaysWhereAndExitsWith4) {
  SimDir d;
  d.Write("in.txt", "1 click BtnPlayGame\n3 swipe left\n5 swipe right\n");
  ASSERT_EQ(RunSim(std::string(kRun) + " --seconds 12 --prefs-dir " + d.File("p") + " --input " +
                       d.File("in.txt"),
                   d, false)
                .exitCode,
            0);
  replay::Replay r = Load(d.File("p/last-run.replay"));
  {
    replay::Replay c = r;
    json s = json::parse(c.summary);
    // Only the stored result is changed, the input is not. The playback therefore agrees all the
    // way and differs just in the final comparison.
    s["score"] = 1;
    c.summary = s.dump();
    Save(d.File("summary.replay"), replay::Encode(c));
    auto out = RunSim("--replay " + d.File("summary.replay"), d, false);
    EXPECT_EQ(out.exitCode, 4);
    EXPECT_NE(out.err.find("every checked frame agrees; at its end score"), std::string::npos)
        << out.err;
  }
  {
    // The swipe at 3 s dropped: the hero stays in his lane from that frame on.
    replay::Replay c = r;
    // The swipe at 3 s begins at frame 180. The window from 171 to 249 takes out all of its
    // events, and leaves the click at frame 60 and the swipe at frame 300.
    std::erase_if(c.input,
                  [](const replay::InputEvent& e) { return e.frame > 170 && e.frame < 250; });
    Save(d.File("input.replay"), replay::Encode(c));
    auto out = RunSim("--replay " + d.File("input.replay"), d, false);
    EXPECT_EQ(out.exitCode, 4);
    const size_t at = out.err.find("the state differs from frame ");
    ASSERT_NE(at, std::string::npos) << out.err;
    // 28 characters on is the space before the number, which stoll skips, and it stops at the
    // first character that is not a digit.
    const long long frame = std::stoll(out.err.substr(at + 28));
    EXPECT_GE(frame, 180) << "not before the swipe";
    EXPECT_LE(frame, 200) << "soon after it";
  }
}

TEST(ReplayFile, FreeRunningFrameTimesAndPointerPositionsComeBackExactly) {
  replay::Replay r;
  r.frames = 9;
  // One tick count for each of the nine frames, uneven on purpose of the check: a very long frame
  // and a frame of a single tick must both survive.
  r.ticks = {32, 32, 32, 33, 31, 25, 5000, 1, 8};
  // Two events share frame 1, so their order within a frame must survive too. The fractions 12.25
  // and -3.5 are exact in binary, which lets the positions be compared with plain equality.
  r.input = {{1, {eng::Input::Event::PDown, eng::Key::Other, {12.25f, -3.5f}, true}},
             {1, {eng::Input::Event::PMove, eng::Key::Other, {540, 960}, true}},
             {4, {eng::Input::Event::PUp, eng::Key::Other, {}, false}},
             {8, {eng::Input::Event::KeyDown, eng::Key::Escape, {}, false}}};
  r.ads = {{2, replay::AdReport::kInitialized, ""}, {3, 1, "No fill"}};
  r.saved = {{"tutorial", 6.f}, {"story", 1}};
  r.summary = "{\"result\":\"running\"}";
  replay::Replay back;
  std::string why;
  ASSERT_TRUE(replay::Decode(replay::Encode(r), back, why)) << why;
  EXPECT_EQ(back.ticks, r.ticks);
  ASSERT_EQ(back.input.size(), r.input.size());
  for (size_t i = 0; i < r.input.size(); ++i) {
    EXPECT_EQ(back.input[i].frame, r.input[i].frame);
    EXPECT_EQ(back.input[i].e.type, r.input[i].e.type);
    EXPECT_EQ(back.input[i].e.key, r.input[i].e.key);
    EXPECT_EQ(back.input[i].e.hasPos, r.input[i].e.hasPos);
    EXPECT_EQ(back.input[i].e.pos.x, r.input[i].e.pos.x);
    EXPECT_EQ(back.input[i].e.pos.y, r.input[i].e.pos.y);
  }
  EXPECT_EQ(back.ads[1].message, "No fill");
  EXPECT_EQ(back.saved, r.saved);
  // Frames count from 1, so frame 7 is ticks[6], the 5000.
  EXPECT_DOUBLE_EQ(back.FrameDt(7), 5000 * replay::kTickSeconds);
}

}  // namespace

namespace watch {

using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;

const char* kRun = "--scene 3 --pref tutorial=6 --pref story=1i --pref gong=0";

// File names mapped to their whole contents. Comparing two of these shows a file added, removed or
// changed, and the map's sorting makes the order in which the folder is listed irrelevant.
std::map<std::string, std::string> Folder(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& f : std::filesystem::directory_iterator(dir))
    out[f.path().filename().string()] = e2e::ReadFile(f.path().string());
  return out;
}

json Without(json s, std::initializer_list<const char*> keys) {
  for (const char* k : keys) s.erase(k);
  return s;
}

// The same run twice, once with the run watched again from its game-over panel: the
// watching leaves the saved values, the replays and the counters exactly as they were,
// and ends on the panel it came from.
TEST(WatchE2E, WatchingAgainFromTheGameOverPanelChangesNothingAndEndsThere) {
  SimDir probe;
  probe.Write("in.txt", "1 click BtnPlayGame\n2 swipe left\n");
  // The reference run: same length and same input up to the loss, but nobody clicks to watch it
  // again.
  auto alone = RunSim(std::string(kRun) + " --seconds 60 --prefs-dir " + probe.File("p") +
                          " --input " + probe.File("in.txt"),
                      probe);
  ASSERT_EQ(alone.exitCode, 0) << alone.err;
  long long lost = -1;
  for (const json& r : alone.trace)
    if (e2e::HasPanel(r, "PanelGameOver")) {
      lost = r["frame"];
      break;
    }
  ASSERT_GT(lost, 0);

  SimDir d;
  // Lost at frame 1200, the watching starts at 21 s and the D comes at 23 s, while the replay is
  // playing.
  d.Write("in.txt", "1 click BtnPlayGame\n2 swipe left\n" + std::to_string(lost / 60.0 + 1) +
                        " click BtnWatchReplay\n" + std::to_string(lost / 60.0 + 3) +
                        " key D\n");  // the player's keys do nothing while it plays
  auto watched = RunSim(std::string(kRun) + " --seconds 60 --prefs-dir " + d.File("p") +
                            " --input " + d.File("in.txt"),
                        d);
  ASSERT_EQ(watched.exitCode, 0) << watched.err;
  EXPECT_EQ(Folder(d.File("p")), Folder(probe.File("p"))) << "nothing saved, no replay changed";
  EXPECT_EQ(Without(watched.summary, {"simMsPerFrame"}), Without(alone.summary, {"simMsPerFrame"}));

  // It played: the run starts again after the click, is lost again, and the panel is back.
  int overs = 0, starts = 0;
  bool shown = false;
  for (const json& r : watched.trace) {
    const bool now = e2e::HasPanel(r, "PanelGameOver");
    // Counts the frames where the panel appears, not those where it stays: hidden, shown, shown,
    // hidden, shown gives 2.
    overs += now && !shown;
    shown = now;
    starts += r["frame"].get<long long>() > lost && r["state"] == "Start";
  }
  // Once for the player's own loss and once for the same loss watched again.
  EXPECT_EQ(overs, 2);
  EXPECT_GT(starts, 0);
  EXPECT_TRUE(e2e::HasPanel(watched.trace.back(), "PanelGameOver"));
  EXPECT_EQ(watched.trace.back()["lane"], alone.trace.back()["lane"]) << "the D did nothing";
}

// Searches depth first and returns the text of the named object's first child that has one, marked
// when the object is not active. An empty string means not found, which is what lets the search go
// on to the next child.
std::string LabelOf(const json& o, const std::string& name) {
  if (o["name"] == name)
    for (const auto& k : o["children"])
      if (k.contains("text"))
        return k["text"].get<std::string>() + (o["activeInHierarchy"] ? "" : " (hidden)");
  for (const auto& k : o["children"])
    if (auto s = LabelOf(k, name); !s.empty()) return s;
  return {};
}

// The main menu offers the best run once there is one; a damaged one says so and the
// menu goes on. Played, it comes back to the menu with the folder as it was.
TEST(WatchE2E, TheMenusBestRunPlaysAndADamagedOneSaysItCannotBePlayed) {
  SimDir d;
  d.Write("in.txt", "1 click BtnPlayGame\n2 swipe right\n");
  // All six saved values, so the menu has no first-run values to write.
  ASSERT_EQ(RunSim(std::string(kRun) +
                       " --pref masterVolume=1 --pref musicVolume=1 --pref sfxVolume=1"
                       " --seconds 8 --prefs-dir " +
                       d.File("p") + " --input " + d.File("in.txt"),
                   d, false)
                .exitCode,
            0);
  const std::string menu = "--scene 1 --prefs-dir " + d.File("p");
  // Reads the scene dump, which the next run overwrites, so it has to be called before another run
  // is started. The run passed in is not read; it only shows at the call which one is meant.
  auto label = [&](const e2e::SimRun&) {
    const json scene = json::parse(e2e::ReadFile(d.File("scene.json")));
    std::string s;
    for (const auto& o : scene["objects"])
      if (s.empty()) s = LabelOf(o, "BtnBestRun");
    return s;
  };
  // Taken after the run and before the menu is opened. Any first-run value written by the menu
  // would show up as a difference from this.
  const auto before = Folder(d.File("p"));
  d.Write("menu.txt", "1 click BtnBestRun\n");
  auto played = RunSim(menu + " --seconds 12 --input " + d.File("menu.txt") + " --dump-scene " +
                           d.File("scene.json"),
                       d);
  ASSERT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(label(played), "Lari terbaik");
  bool ran = false;
  for (const json& r : played.trace) ran = ran || r["state"] == "Play";
  EXPECT_TRUE(ran) << "the best run played";
  EXPECT_EQ(played.trace.back()["scene"], 1) << "back on the main menu";
  EXPECT_EQ(Folder(d.File("p")), before);

  std::string bytes = e2e::ReadFile(d.File("p/best-run.replay"));
  // Half the file is left, the same damage as the truncated case that the reader refuses above.
  bytes.resize(bytes.size() / 2);
  d.Write("p/best-run.replay", bytes);
  auto damaged = RunSim(
      menu + " --seconds 3 --input " + d.File("menu.txt") + " --dump-scene " + d.File("scene.json"),
      d);
  EXPECT_EQ(damaged.exitCode, 0) << damaged.err;
  EXPECT_EQ(label(damaged), "tidak bisa diputar");
  EXPECT_EQ(damaged.trace.back()["scene"], 1) << "the menu goes on";

  // Only the best run is removed. The last run's replay stays in the folder, and must not be
  // enough to bring the button up.
  std::filesystem::remove(d.File("p/best-run.replay"));
  auto none = RunSim(menu + " --seconds 1 --dump-scene " + d.File("scene.json"), d);
  EXPECT_EQ(label(none), "Lari terbaik (hidden)") << "no best run, no button";
}

}  // namespace watch
