// The rewarded continue: the controller's answers to the network's events, its retries,
// its one button listener and one load per view, and the reward that brings a lost run
// back only when there is one to bring back.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "content/ads_content.h"
#include "engine/ads/ads.h"
#include "engine/audio/audio.h"
#include "engine/ui/build.h"
#include "game/ads/rewarded_ad_controller.h"
#include "tests/game/player/run_fixture.h"
#include "tests/support/world.h"

namespace {

using eng::ads::AdEvent;
using game::GameState;
using game::ItemManager;
using game::RewardedAdController;
using Kind = AdEvent::Kind;
using Status = RewardedAdController::AdStatus;

// A network the test drives by hand: it remembers what was asked and reports what the
// test says, from whichever thread the test says it.
class ScriptedNetwork : public eng::ads::AdNetwork {
 public:
  // Keeps the callback instead of calling it, so the test decides when initialisation finishes.
  // SetUp checks that it was handed over before it runs it.
  void Initialize(std::function<void()> done) override { initDone = std::move(done); }
  int CreateRewardedAd(const std::string& unit, Sink s) override {
    std::lock_guard lock(mu);
    adUnit = unit;
    sink = std::move(s);
    return 7;
  }
  // With the sink gone, a later Report finds it empty and delivers nothing, so a late event cannot
  // reach a controller that has let its ad go.
  void ReleaseRewardedAd(int) override {
    std::lock_guard lock(mu);
    sink = nullptr;
  }
  // Counts before it throws, so a refused load still shows up in loads.
  void Load(int, const eng::ads::AdRequest&) override {
    ++loads;
    if (throwOnLoad) throw std::runtime_error("refused");
  }
  bool IsLoaded(int) const override { return loaded; }
  // Showing uses up the loaded ad: IsLoaded answers false until the next Loaded is reported.
  void Show(int) override {
    ++shows;
    loaded = false;
  }
  // The loaded flag is set before the sink runs, so a listener that asks IsLoaded on a Loaded
  // event gets true. The sink is called with mu held, and mu is not recursive: it must not create
  // or release an ad from inside the call. Load and Show take no lock.
  void Report(Kind k, const std::string& message = "") {
    if (k == Kind::Loaded) loaded = true;
    AdEvent e;
    e.kind = k;
    e.message = message;
    std::lock_guard lock(mu);
    if (sink) sink(e);
  }

  std::function<void()> initDone;
  std::string adUnit;
  // Atomic because Report can write loaded from a second thread while the frame loop reads it;
  // these fields are not covered by mu.
  std::atomic<int> loads{0}, shows{0};
  std::atomic<bool> loaded{false};
  bool throwOnLoad = false;

 private:
  std::mutex mu;
  Sink sink;
};

// A controller with a show button and a listener that counts rewards; the network
// initialised and the first load asked for.
class Controller : public ::testing::Test {
 protected:
  // The network has to be in place before the component is added and the first frame runs, since
  // that frame must hand over initDone. Running it and stepping once more brings the first load,
  // so each test starts in Loading with loads at 1.
  void SetUp() override {
    auto& e = w.engine();
    net = std::make_shared<ScriptedNetwork>();
    eng::ads::MobileAds::Get().SetNetwork(net);
    eng::ObjectRef canvas = eng::ui::MakeCanvas("Canvas");
    button = eng::ui::MakeButton(canvas, "BtnContinue", eng::ui::Box({0.5f, 0.5f}, {400, 100}));
    // Starts switched off, so a later true has to come from the controller.
    button->interactable = false;
    eng::ObjectRef ads = e.NewObject("AdsManager");
    auto& c = ads->AddComponent<RewardedAdController>();
    c._showAdButton = button;
    c.onEarnReward.push_back([this] { ++rewards; });
    w.Step();
    ASSERT_TRUE(net->initDone) << "the controller did not initialise the network";
    net->initDone();
    w.Step();
    ASSERT_EQ(net->loads, 1);
  }
  RewardedAdController& ctrl() { return *RewardedAdController::instance; }
  // Reports, then runs a frame, because the controller acts on an event in a frame and not inside
  // the call. Tests that care about the gap between the two call net->Report themselves.
  void Report(Kind k, const std::string& msg = "") {
    net->Report(k, msg);
    w.Step();
  }
  // Counts the click listeners that belong to the controller by comparing ids, so listeners of
  // other objects on the same button do not matter.
  int ShowListeners() {
    int n = 0;
    for (const auto& l : button->onClick) n += l.target.id() == ctrl().id() ? 1 : 0;
    return n;
  }
  float MasterDb() {
    float db = 0;
    eng::AudioMixer::Get().GetFloat("MasterVolume", db);
    return db;
  }

  // Declared first and so destroyed last: the button reference and the network pointer below go
  // while the world still exists.
  testing_support::TestWorld w;
  std::shared_ptr<ScriptedNetwork> net;
  eng::Ref<eng::Button> button;
  int rewards = 0;
};

TEST_F(Controller, EventTable) {
  EXPECT_EQ(net->adUnit, "sim-rewarded-0000000000") << "the identifier set by the build";
  EXPECT_EQ(ctrl().adUnitId, ctrl()._androidAdUnitId);
  EXPECT_EQ(ctrl().status(), Status::Loading);
  EXPECT_FALSE(button->interactable);

  Report(Kind::Loaded);
  EXPECT_EQ(ctrl().status(), Status::Loaded);
  EXPECT_TRUE(button->interactable);

  button->Click();
  EXPECT_EQ(net->shows, 1);
  EXPECT_EQ(ctrl().status(), Status::Showing);
  EXPECT_FALSE(button->interactable) << "not while it shows";
  EXPECT_EQ(w.engine().time.timeScale, 0.f) << "the run stands still behind the card";
  EXPECT_LE(MasterDb(), eng::AudioMixer::kSilenceDb);

  Report(Kind::Opening);
  EXPECT_TRUE(w.log().Contains("Ad Showed"));
  Report(Kind::EarnedReward);
  EXPECT_EQ(rewards, 0) << "paid once the card has gone";
  Report(Kind::Closed);
  EXPECT_TRUE(w.log().Contains("Ad Closed"));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(w.engine().time.timeScale, 1.f);
  EXPECT_EQ(MasterDb(), 0.f) << "sound as it was";
  EXPECT_EQ(ctrl().status(), Status::Loading);
  EXPECT_EQ(net->loads, 2) << "one new load for the view, not one for the reward and one more";

  Report(Kind::FailedToLoad, "No fill");
  EXPECT_TRUE(w.log().Contains("Error loading Ad Unit sim-rewarded-0000000000: No fill"));
  EXPECT_EQ(ctrl().status(), Status::Failed);
  EXPECT_FALSE(button->interactable) << "nothing to show";
}

// Loads start at 1 from SetUp; the failed show makes it 2 and the skipped view 3, one for each
// view however it ended.
TEST_F(Controller, FailedShowAndClosingWithoutTheRewardPayNothing) {
  Report(Kind::Loaded);
  button->Click();
  Report(Kind::FailedToShow, "broken");
  EXPECT_EQ(w.engine().time.timeScale, 1.f);
  EXPECT_EQ(ctrl().status(), Status::Loading) << "a failed show asks for another";
  EXPECT_EQ(net->loads, 2);

  Report(Kind::Loaded);
  button->Click();
  Report(Kind::Opening);
  Report(Kind::Closed);  // skipped
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(net->loads, 3);

  // A second reward for one view, or one reported after the close, is paid once.
  Report(Kind::Loaded);
  button->Click();
  // Here the close comes before the reward, so payment cannot wait for a close that has already
  // happened: the first late EarnedReward pays and the second finds the view already paid.
  Report(Kind::Closed);
  Report(Kind::EarnedReward);
  Report(Kind::EarnedReward);
  EXPECT_EQ(rewards, 1);
}

// Four rounds give 4 shows, the second click of each being ignored, and 5 loads: one from SetUp
// and one after each close. A listener added again on every load would show up in the count.
TEST_F(Controller, OneListenerOnePressOneShow) {
  for (int i = 0; i < 4; ++i) {
    Report(Kind::Loaded);
    EXPECT_EQ(ShowListeners(), 1) << "after load " << i + 1;
    button->Click();
    button->Click();  // a double press while the first one shows
    Report(Kind::Opening);
    Report(Kind::Closed);
  }
  EXPECT_EQ(net->shows, 4);
  EXPECT_EQ(net->loads, 5);
}

TEST_F(Controller, FailedLoadsBackOffUpToAMinuteAndASuccessStartsAgain) {
  // Fails the load in progress, then brackets the retry: nothing 0.05 s before the announced wait
  // ends, exactly one load 0.05 s after it. That new load is left pending for the next call to
  // fail.
  auto retryGap = [&] {
    Report(Kind::FailedToLoad, "offline");
    const double gap = ctrl().retryIn();
    const int before = net->loads;
    w.StepSeconds(static_cast<float>(gap) - 0.05f);
    EXPECT_EQ(net->loads, before) << "no load before the wait is over";
    w.StepSeconds(0.1f);
    EXPECT_EQ(net->loads, before + 1);
    return gap;
  };
  // The wait doubles with each failure in a row and stays at 64 s, which the repeated last value
  // checks.
  for (double want : {1, 2, 4, 8, 16, 32, 64, 64}) EXPECT_NEAR(retryGap(), want, 0.02);
  // A success clears the count. The close then asks for a new load, and when that one fails the
  // wait is 1 s again, not 64.
  Report(Kind::Loaded);
  button->Click();
  Report(Kind::Closed);
  EXPECT_NEAR(retryGap(), 1, 0.02);
}

TEST_F(Controller, ALoadThatThrowsIsAFailedLoad) {
  Report(Kind::FailedToLoad, "offline");
  net->throwOnLoad = true;
  // The first failure waits 1 s, so the retry throws about 0.1 s before this step ends. The second
  // wait is 2 s, which leaves the 1.9 s expected below.
  w.StepSeconds(1.1f);
  EXPECT_EQ(net->loads, 2);
  EXPECT_TRUE(w.log().Contains("Error loading Ad Unit sim-rewarded-0000000000: refused"));
  EXPECT_EQ(ctrl().status(), Status::Failed);
  EXPECT_NEAR(ctrl().retryIn(), 1.9, 0.05) << "backs off as for any failure";
  EXPECT_FALSE(button->interactable);
}

TEST_F(Controller, EventsFromAnotherThreadRunOnTheFrameLoop) {
  const std::thread::id main = std::this_thread::get_id();
  // A default id belongs to no thread, so it doubles as "not paid yet" in the loop below.
  std::thread::id paidOn;
  ctrl().onEarnReward = {[&] { paidOn = std::this_thread::get_id(); }};
  // Joined before the check, so the event has certainly been delivered and is still waiting for a
  // frame.
  std::thread([&] { net->Report(Kind::Loaded); }).join();
  EXPECT_EQ(ctrl().status(), Status::Loading) << "nothing happens outside a frame";
  w.Step();
  ASSERT_EQ(ctrl().status(), Status::Loaded);
  button->Click();
  std::thread network([&] {
    for (Kind k : {Kind::Opening, Kind::EarnedReward, Kind::Closed}) net->Report(k);
  });
  // Frames go on while the network reports; whatever lands waits for a frame's start.
  for (int i = 0; i < 50 && paidOn == std::thread::id(); ++i) w.Step();
  // The loop may stop before Closed has been handled, or run out of frames before the thread
  // reports at all. Joining and then stepping once more makes sure the last event is in and dealt
  // with.
  network.join();
  w.Step();
  EXPECT_EQ(paidOn, main);
  EXPECT_EQ(ctrl().status(), Status::Loading);
}

TEST_F(Controller, OnePerProcess) {
  auto& e = w.engine();
  eng::ObjectRef second;
  {
    eng::Engine::BuildScope scope(e);  // as a scene load makes it
    second = e.NewObject("AdsManager");
    second->AddComponent<RewardedAdController>();
  }
  w.Step();
  // The reference turns false once its object is destroyed, which needs the frame stepped above.
  EXPECT_FALSE(second) << "the copy removed itself";
  EXPECT_EQ(net->loads, 1) << "and never asked the network for anything";
  EXPECT_EQ(content::EnsureAds(), ctrl().gameObject()) << "the scenes find the one there is";
  EXPECT_TRUE(ctrl().gameObject()->isPersistent());
}

// The gameplay scene's side: the listener set on the scene and the scene's button.
class Continue : public testing_support::RunFixture {
 protected:
  // The network is set before the fixture builds the scene, so anything that starts advertising
  // there meets this one. The run then begins with an ad already loaded.
  void SetUp() override {
    net = std::make_shared<ScriptedNetwork>();
    eng::ads::MobileAds::Get().SetNetwork(net);
    RunFixture::SetUp();
    content::EnsureAds();
    w.Step();
    net->initDone();
    w.Step();
    net->Report(Kind::Loaded);
    w.Step();
    button = w.engine().FindObjectOfType<game::ShowAdButton>()->button;
    ASSERT_EQ(RewardedAdController::instance->_showAdButton, button) << "bound at the start";
  }
  void Lose(int lives) {
    StartPlaying();
    ItemManager::PlayerHealth = lives;
    w.StepSeconds(3);  // the death animation, then the game-over panel
    ASSERT_EQ(gm().state(), GameState::Dead);
    ASSERT_TRUE(Active(ui().PanelGameOver));
  }
  // Needs a loaded ad, or the click shows nothing. Each event gets its own frame, and the run is
  // brought back by the last one, Closed.
  void WatchToTheEnd() {
    button->Click();
    for (Kind k : {Kind::Opening, Kind::EarnedReward, Kind::Closed}) {
      net->Report(k);
      w.Step();
    }
  }
  std::shared_ptr<ScriptedNetwork> net;
  eng::Ref<eng::Button> button;
};

TEST_F(Continue, AWatchedAdvertisementBringsTheLostRunBack) {
  EXPECT_TRUE(eng::ads::MobileAds::Get().requestConfiguration().sameAppKeyEnabled)
      << "installed by the start-up component";
  // Lives can fall below zero; both cases must come back with 1, so the reward sets the lives and
  // does not add to them.
  for (int lives : {0, -1}) {
    SCOPED_TRACE(lives);
    Lose(lives);
    // Any value other than 50 would do: it makes the change to 50 below visible.
    ItemManager::angryBar = 12;
    EXPECT_TRUE(button->interactable);
    // The shield of the hit that ended the run is still counting down.
    player().StartCoroutine(player().VisiblePlayer(3.f, "obstacle"));
    w.Step(30);
    WatchToTheEnd();
    EXPECT_EQ(gm().state(), GameState::Play);
    EXPECT_EQ(ItemManager::PlayerHealth, 1) << "never resumed into a death";
    EXPECT_EQ(ItemManager::angryBar, 50.f);
    EXPECT_FALSE(Active(ui().PanelGameOver));
    EXPECT_FALSE(Active(ui().Panel));
    EXPECT_TRUE(player().isImmune());
    // The old 3 s shield would run out well inside this wait. The new one must still hold at 4.8 s
    // and be over at 5.2 s.
    w.StepSeconds(4.8f);
    EXPECT_EQ(gm().state(), GameState::Play);
    EXPECT_TRUE(player().isImmune()) << "the shield of the last hit does not cut this one short";
    w.StepSeconds(0.4f);
    EXPECT_FALSE(player().isImmune());
    // The close asked for a new load; answering it gives the next round an ad to show.
    net->Report(Kind::Loaded);
    w.Step();
  }
}

TEST_F(Continue, TheRewardIsIgnoredOutsideALostRun) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"playing", [this] { StartPlaying(); }},
      {"dead before the panel",
       [this] {
         StartPlaying();
         ItemManager::PlayerHealth = 0;
         // Two frames, against the 3 s that Lose waits, put the reward between the death and the
         // panel.
         w.Step(2);
       }},
      {"gone home",
       [this] {
         Lose(0);
         ui().Home();
         w.Step();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    // ContinueLostRun is called directly, with no ad involved. Besides returning false it must
    // leave both the state and the lives as they were.
    const GameState before = gm().state();
    const int lives = ItemManager::PlayerHealth;
    EXPECT_FALSE(game::ContinueLostRun());
    EXPECT_EQ(gm().state(), before);
    EXPECT_EQ(ItemManager::PlayerHealth, lives);
  }
}

}  // namespace
