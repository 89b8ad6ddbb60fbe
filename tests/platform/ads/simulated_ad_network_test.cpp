// The simulated ad network: answers in step with the frames (every run alike), its fill,
// latency and failures, the card a shown advertisement puts up, and a clean end with
// answers still on their way.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ads/ads.h"
#include "engine/ui/widgets.h"
#include "platform/ads/simulated_ad_network.h"
#include "tests/support/world.h"

namespace {

using simads::SimulatedAdConfig;
using simads::SimulatedAdNetwork;

// One advertisement on a simulated network, with what it heard, frame by frame.
struct Viewer {
  explicit Viewer(testing_support::TestWorld& world, SimulatedAdConfig c) : w(world) {
    eng::ads::MobileAds::Get().SetNetwork(std::make_shared<SimulatedAdNetwork>(c));
    ad = std::make_unique<eng::ads::RewardedAd>("unit");
    auto& h = ad->handlers();
    h.loaded = [this] { Heard("loaded"); };
    h.failedToLoad = [this](const eng::ads::AdError& e) { Heard("failed: " + e.message); };
    h.opening = [this] { Heard("opening"); };
    h.failedToShow = [this](const eng::ads::AdError& e) { Heard("show failed: " + e.message); };
    h.earnedReward = [this](const eng::ads::Reward&) { Heard("reward"); };
    h.closed = [this] { Heard("closed"); };
  }
  void Heard(const std::string& what) {
    heard.push_back(what);
    frames.push_back(w.engine().time.frameCount);
  }
  // Steps until something is heard (or the limit), returns it.
  std::string Next(int maxFrames = 2000) {
    const size_t n = heard.size();
    for (int i = 0; i < maxFrames && heard.size() == n; ++i) w.Step();
    return heard.size() > n ? heard.back() : "nothing";
  }
  eng::Button* Find(const char* name) {
    eng::ObjectRef o = w.engine().Find(name);
    return o ? o->GetComponent<eng::Button>().get() : nullptr;
  }

  testing_support::TestWorld& w;
  std::unique_ptr<eng::ads::RewardedAd> ad;
  std::vector<std::string> heard;
  std::vector<uint64_t> frames;
};

TEST(SimulatedAdNetwork, FillsAndLatencyFollowTheSeedAndTheFrames) {
  auto run = [](uint64_t seed, bool ownThread = true) {
    testing_support::TestWorld w;
    SimulatedAdConfig c;
    c.fill = 0.5;
    c.loadLatency = 0.5;
    c.seed = seed;
    c.ownThread = ownThread;
    Viewer v(w, c);
    for (int i = 0; i < 24; ++i) {
      v.ad->LoadAd({});
      const uint64_t asked = w.engine().time.frameCount;
      v.Next();
      // Taken up at the end of the next frame, 30 frames of latency, heard a frame later.
      EXPECT_EQ(v.frames.back() - asked, 32u);
    }
    return v.heard;
  };
  const auto a = run(7);
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a, run(8));
  // Stepped at the frame's end on the game's thread (the browser build): the same
  // answers in the same frames.
  EXPECT_EQ(a, run(7, false));
  const auto fills = std::count(a.begin(), a.end(), "loaded");
  EXPECT_GT(fills, 4);
  EXPECT_LT(fills, 20);
  EXPECT_EQ(std::count(a.begin(), a.end(), "failed: No fill"), 24 - fills);
}

TEST(SimulatedAdNetwork, TheCardCountsDownRewardsAndCloses) {
  testing_support::TestWorld w;
  SimulatedAdConfig c;
  c.loadLatency = 0;
  c.length = 2;
  Viewer v(w, c);
  v.ad->LoadAd({});
  ASSERT_EQ(v.Next(), "loaded");
  EXPECT_TRUE(v.ad->IsLoaded());
  v.ad->Show();
  EXPECT_FALSE(v.ad->IsLoaded()) << "one view per load";
  ASSERT_TRUE(w.engine().Find("AdOverlay"));
  ASSERT_TRUE(v.Find("BtnSkipAd"));
  EXPECT_FALSE(v.Find("BtnCloseAd")) << "not before it has played";
  EXPECT_EQ(w.engine().Find("AdCountdown")->GetComponent<eng::Text>()->text, "2");
  EXPECT_EQ(v.Next(), "opening");
  w.StepSeconds(1);
  EXPECT_EQ(w.engine().Find("AdCountdown")->GetComponent<eng::Text>()->text, "1");
  EXPECT_EQ(v.Next(), "reward");
  EXPECT_NEAR(static_cast<double>(v.frames.back() - v.frames[1]), 120, 2);
  ASSERT_TRUE(v.Find("BtnCloseAd"));
  EXPECT_FALSE(v.Find("BtnSkipAd"));
  v.Find("BtnCloseAd")->Click();
  EXPECT_EQ(v.Next(), "closed");
  EXPECT_FALSE(w.engine().Find("AdOverlay"));
}

TEST(SimulatedAdNetwork, ViewersWhoLeaveAndNetworksThatFail) {
  struct Case {
    const char* what;
    SimulatedAdConfig config;
    bool pressSkip;
    std::vector<std::string> want;
    bool pressBack = false;
  };
  auto cfg = [](auto change) {
    SimulatedAdConfig c;
    c.loadLatency = 0;
    c.length = 3;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"skip pressed", cfg([](auto&) {}), true, {"loaded", "opening", "closed"}},
      {"back key", cfg([](auto&) {}), false, {"loaded", "opening", "closed"}, true},
      {"viewer leaves at once",
       cfg([](auto& c) { c.viewerLeavesAt = 0; }),
       false,
       {"loaded", "opening", "closed"}},
      {"viewer skips at 1 s",
       cfg([](auto& c) { c.viewerLeavesAt = 1; }),
       false,
       {"loaded", "opening", "closed"}},
      {"viewer closes after the end",
       cfg([](auto& c) { c.viewerLeavesAt = 4; }),
       false,
       {"loaded", "opening", "reward", "closed"}},
      {"show fails",
       cfg([](auto& c) { c.failShow = true; }),
       false,
       {"loaded", "show failed: The advertisement could not be shown"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testing_support::TestWorld w;
    Viewer v(w, k.config);
    v.ad->LoadAd({});
    v.Next();
    v.ad->Show();
    if (k.pressSkip) v.Find("BtnSkipAd")->Click();
    if (k.pressBack) {
      w.engine().input.QueueKey(eng::Key::Back, true);
      w.Step();
      w.engine().input.QueueKey(eng::Key::Back, false);
    }
    while (v.Next(600) != "nothing") {
    }
    EXPECT_EQ(v.heard, k.want);
    EXPECT_FALSE(w.engine().Find("AdOverlay"));
  }

  testing_support::TestWorld w;
  SimulatedAdConfig c;
  c.throwOnLoad = true;
  Viewer v(w, c);
  EXPECT_THROW(v.ad->LoadAd({}), std::runtime_error);
  v.ad->Show();
  EXPECT_EQ(v.Next(), "show failed: The advertisement is not ready");
}

TEST(SimulatedAdNetwork, OnTheWallClockItAnswersByItselfAndEndsCleanly) {
  // Without its own thread (the browser build) the frames' ends take the worker's part.
  for (bool ownThread : {false, true}) {
    auto w = std::make_unique<testing_support::TestWorld>();
    SimulatedAdConfig c;
    c.frameClock = false;
    c.ownThread = ownThread;
    c.loadLatency = 0.001;
    Viewer v(*w, c);
    v.ad->LoadAd({});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (v.heard.empty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      w->Step();
    }
    EXPECT_EQ(v.heard, std::vector<std::string>{"loaded"}) << "own thread " << ownThread;
    // The engine goes with answers on their way and the advertisement still held: a
    // worker is joined first, and the late release finds no network.
    for (int i = 0; i < 50; ++i) v.ad->LoadAd({});
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    w.reset();
    EXPECT_FALSE(v.ad->IsLoaded());
  }
}

}  // namespace
