#include "autopilot/replay_player.h"

#include <deque>
#include <functional>
#include <map>

#include "autopilot/run_start.h"
#include "engine/ui/build.h"

namespace replay {

// The ad network as the recording saw it: reports come at their frames, loads and shows
// go nowhere. A run that began with an advertisement already loaded gets one at once.
class ReplayAdNetwork : public eng::ads::AdNetwork {
 public:
  ReplayAdNetwork(std::vector<AdReport> reports, uint8_t startStatus)
      : reports_(std::move(reports)), preloaded_(startStatus == 2) {}

  void Initialize(std::function<void()> done) override {
    // A start with a loaded advertisement counts as initialized, so the callback runs at once;
    // otherwise it waits for the recorded kInitialized.
    if (preloaded_) {
      done();
      return;
    }
    init_.push_back(std::move(done));
  }
  int CreateRewardedAd(const std::string&, Sink sink) override {
    sinks_[++lastAd_] = std::move(sink);
    return lastAd_;
  }
  void ReleaseRewardedAd(int ad) override { sinks_.erase(ad); }
  void Load(int ad, const eng::ads::AdRequest&) override {
    if (preloaded_) {
      // Cleared before sending, so a Load made from inside the sink is not answered a second time.
      preloaded_ = false;
      Send(ad, {eng::ads::AdEvent::Kind::Loaded, {}, {}});
    }
  }
  bool IsLoaded(int) const override { return loaded_; }
  void Show(int) override {
    loaded_ = false;
    HoldCard();
  }

  // Before frame k: its reports join the main-thread queue, to run at the frame's start.
  void BeforeFrame(long long k) {
    // Taking everything up to k, not just k, keeps a late entry from blocking those behind it; the
    // list has to be in frame order.
    while (next_ < reports_.size() && reports_[next_].frame <= k) {
      const AdReport& a = reports_[next_++];
      if (a.kind == AdReport::kInitialized) {
        for (auto& d : init_) d();
        init_.clear();
        continue;
      }
      auto kind = static_cast<eng::ads::AdEvent::Kind>(a.kind);
      if (kind == eng::ads::AdEvent::Kind::Loaded) loaded_ = true;
      // The card was gone by the frame its close came.
      if (kind == eng::ads::AdEvent::Kind::Closed || kind == eng::ads::AdEvent::Kind::FailedToShow)
        DropCard();
      eng::ads::AdEvent ev;
      ev.kind = kind;
      ev.message = a.message;
      if (kind == eng::ads::AdEvent::Kind::EarnedReward) ev.reward = {"continue", 1};
      for (auto& [id, sink] : sinks_) Send(id, ev);
    }
  }
  void Shutdown() override {
    sinks_.clear();
    init_.clear();
  }

 private:
  void Send(int ad, const eng::ads::AdEvent& ev) {
    // A released advertisement has no sink left, so its event is dropped.
    auto it = sinks_.find(ad);
    if (it != sinks_.end()) it->second(ev);
  }
  // Where the card stood: above everything, taking every press, showing nothing.
  void HoldCard() {
    DropCard();
    eng::Engine& e = eng::Eng();
    card_ = eng::ui::MakeCanvas("ReplayAdHold", {1080, 1920}, 0.5f, 1000);
    e.DontDestroyOnLoad(card_);
    auto shade = eng::ui::MakeImage(card_, "ReplayAdShade", eng::ui::Fill(), {0, 0, 0, 0});
    shade->gameObject()->AddComponent<eng::Button>().interactable = false;
  }
  void DropCard() {
    if (card_) eng::Eng().DestroyImmediate(card_);
    card_ = {};
  }

  std::vector<AdReport> reports_;
  size_t next_ = 0;
  bool preloaded_;
  bool loaded_ = false;
  std::vector<std::function<void()>> init_;
  std::map<int, Sink> sinks_;
  int lastAd_ = 0;
  eng::ObjectRef card_;
};

Player::Player(Replay r) : r_(std::move(r)) {}
Player::~Player() = default;

bool Player::Begin(eng::Engine& e, std::string& why) {
  if (!e.HasScene(r_.scene)) {
    why = "the replay's scene " + std::to_string(r_.scene) + " is not in the scene table";
    return false;
  }
  // Random state, saved values and counters go back before the scene is asked for, since a scene
  // built now would read the old ones.
  if (!ApplyStart(e, r_, why)) return false;
  ads_ = std::make_shared<ReplayAdNetwork>(r_.ads, r_.adStatus);
  eng::ads::MobileAds::Get().SetNetwork(ads_);
  if (r_.builtBeforeFirstFrame)
    e.LoadSceneNow(r_.scene);
  else
    e.LoadScene(r_.scene);
  return true;
}

void Player::BeforeTick(eng::Engine& e, long long k) {
  e.input.DropQueued();
  while (nextInput_ < r_.input.size() && r_.input[nextInput_].frame <= k)
    e.input.Queue(r_.input[nextInput_++].e);
  if (ads_) ads_->BeforeFrame(k);
}

void Player::AfterTick(eng::Engine& e, long long k) {
  // With checkEvery 3, frames 3, 6 and 9 are held against checks 0, 1 and 2. After the first
  // mismatch nothing more is compared, so divergedAt_ stays at the earliest one.
  if (divergedAt_ || k % r_.checkEvery != 0) return;
  const size_t i = static_cast<size_t>(k / r_.checkEvery) - 1;
  if (i >= r_.checks.size()) return;
  if (StateCheck(e) == r_.checks[i])
    lastAgreed_ = k;
  else
    divergedAt_ = k;
}

}  // namespace replay
