// Runs kept as replays and played again through the simulator: the same summary and
// trace, a continued run, and files that cannot be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "autopilot/replay_file.h"
#include "tests/e2e/sim_support.h"

namespace {

using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;
namespace fs = std::filesystem;

const char* kRun = "--scene 3 --pref tutorial=6 --pref story=1i --pref gong=0";

// A summary without the timing, which no two runs share.
json Kept(json s) {
  s.erase("simMsPerFrame");
  s.erase("autoplayMsPerFrame");
  return s;
}

replay::Replay Load(const std::string& path) {
  replay::Replay r;
  std::string why;
  EXPECT_TRUE(replay::ReadFile(path, r, why)) << why;
  return r;
}

void Save(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The frame of the first row showing the panel.
long long FirstWith(const std::vector<json>& trace, const std::string& panel) {
  for (const json& r : trace)
    if (e2e::HasPanel(r, panel)) return r["frame"];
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
  ASSERT_TRUE(fs::exists(d.File("p/last-run.replay")));
  ASSERT_TRUE(fs::exists(d.File("p/best-run.replay")));

  auto played = RunSim("--replay " + d.File("p/last-run.replay"), d);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(Kept(played.summary), Kept(original.summary));
  ASSERT_EQ(played.trace.size(), original.trace.size());
  for (size_t i = 0; i < played.trace.size(); ++i) {
    json a = original.trace[i], b = played.trace[i];
    ASSERT_EQ(a, b) << "frame " << i + 1;
  }
}

// The second run of a process starts from what the first one left (counters, clocks,
// the generator, an advertisement already loaded): its replay still plays alone.
TEST(ReplayE2E, ASecondRunAfterARetryPlaysBackOnItsOwn) {
  SimDir probe;
  probe.Write("in.txt", "1 click BtnPlayGame\n");
  auto first = RunSim(std::string(kRun) + " --seconds 40 --input " + probe.File("in.txt"), probe);
  const long long lost = FirstWith(first.trace, "PanelGameOver");
  ASSERT_GT(lost, 0) << "the hero who is not steered loses the run";

  SimDir d;
  const double retry = lost / 60.0 + 1;
  d.Write("in.txt", "1 click BtnPlayGame\n" + std::to_string(retry) + " click BtnRetry\n" +
                        std::to_string(retry + 1) + " click BtnPlayGame\n" +
                        std::to_string(retry + 3) + " swipe right\n");
  auto both = RunSim(std::string(kRun) + " --seconds " + std::to_string(retry + 40) +
                         " --prefs-dir " + d.File("p") + " --input " + d.File("in.txt"),
                     d);
  ASSERT_EQ(both.exitCode, 0) << both.err;
  const replay::Replay second = Load(d.File("p/last-run.replay"));
  EXPECT_FALSE(second.builtBeforeFirstFrame) << "the retry built it at a frame's start";
  EXPECT_EQ(json::parse(second.summary)["result"], "dead");

  auto played = RunSim("--replay " + d.File("p/last-run.replay"), d);
  EXPECT_EQ(played.exitCode, 0) << played.err;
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
  EXPECT_GT(kept.frames, static_cast<uint32_t>(close * 60)) << "the continue is in the run";

  auto played = RunSim("--replay " + d.File("p/last-run.replay"), d);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(Kept(played.summary), json::parse(kept.summary));
  const json& back = e2e::At(played.trace, close + 0.1);
  EXPECT_EQ(back["state"], "Play") << "the reward brought the run back";
  for (const json& row : played.trace) ASSERT_FALSE(row["ad"]["card"]) << "no advertisement shown";
  const json& waiting = e2e::At(played.trace, press + 1);
  EXPECT_EQ(waiting["timeScale"], 0.0) << "the run waits as it did behind the card";
}

// What the reader refuses, each with one line and exit code 2, nothing written.
TEST(ReplayE2E, FilesThatCannotBePlayedAreRefusedWithOneLine) {
  SimDir d;
  d.Write("in.txt", "1 click BtnPlayGame\n2 swipe left\n");
  ASSERT_EQ(RunSim(std::string(kRun) + " --seconds 5 --prefs-dir " + d.File("p") + " --input " +
                       d.File("in.txt"),
                   d, false)
                .exitCode,
            0);
  std::ifstream in(d.File("p/last-run.replay"), std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(good.size(), 100u);
  replay::Replay r;
  std::string why;
  ASSERT_TRUE(replay::Decode(good, r, why)) << why;
  auto encodeWith = [&](auto change) {
    replay::Replay c = r;
    change(c);
    return replay::Encode(c);
  };
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x20;
  std::string version = good;
  version[4] = 9;

  struct Case {
    const char* name;
    std::string bytes;  // empty with folder: a folder in its place
    const char* says;
    bool folder = false;
  };
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"text", "0.5 click BtnPlayGame\n", "not a replay file"},
      {"newer format", version, "this game plays format 1"},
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
    auto out = RunSim("--replay '" + file + "' --trace " + d.File("t.jsonl"), d, false);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.err.find(c.says), std::string::npos) << out.err;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
    EXPECT_TRUE(out.out.empty());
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
    std::erase_if(c.input,
                  [](const replay::InputEvent& e) { return e.frame > 170 && e.frame < 250; });
    Save(d.File("input.replay"), replay::Encode(c));
    auto out = RunSim("--replay " + d.File("input.replay"), d, false);
    EXPECT_EQ(out.exitCode, 4);
    const size_t at = out.err.find("the state differs from frame ");
    ASSERT_NE(at, std::string::npos) << out.err;
    const long long frame = std::stoll(out.err.substr(at + 28));
    EXPECT_GE(frame, 180) << "not before the swipe";
    EXPECT_LE(frame, 200) << "soon after it";
  }
}

TEST(ReplayFile, FreeRunningFrameTimesAndPointerPositionsComeBackExactly) {
  replay::Replay r;
  r.frames = 8;
  r.ticks = {128, 128, 128, 129, 127, 127, 5000, 1};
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
  EXPECT_DOUBLE_EQ(back.FrameDt(7), 5000 * replay::kTickSeconds);
}

}  // namespace
