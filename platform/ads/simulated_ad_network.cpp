#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/ui/build.h"

namespace simads {

using eng::ads::AdEvent;
using Kind = AdEvent::Kind;

// Held by shared_ptr from the network and from the worker's own lambda, so it lives until the
// thread has finished; the card has only a weak_ptr. Methods ending in Locked expect the caller to
// hold mu.
struct SimulatedAdNetwork::Shared {
  struct Ad {
    std::string unit;
    Sink sink;
    bool loading = false;
    bool loaded = false;
  };
  // Asked of the worker by the main thread; the worker stamps them with its clock.
  struct Command {
    enum class Type { Init, Load, Relay } type;
    int ad = -1;
    AdEvent event;  // Relay: reported as it is, at once
    std::function<void()> done;
  };
  // Jobs with equal due times run in seq order. An Opening and a Closed taken in the same step are
  // due at the same moment, and only seq keeps the Opening first.
  struct Job {
    double due;
    uint64_t seq;
    int ad;
    AdEvent event;
    std::function<void()> done;  // an initialisation's completion
  };

  explicit Shared(const SimulatedAdConfig& c) : config(c), rng(c.seed) {}

  double WallNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The two clocks have different origins: the frame clock is the time last passed to FrameEnded,
  // the wall clock counts from the creation of this object. Every due time must therefore come
  // from here.
  double NowLocked() const { return config.frameClock ? frameNow : WallNow(); }

  void Submit(Command c) {
    {
      std::lock_guard lock(mu);
      inbox.push_back(std::move(c));
    }
    // Notify after the lock is released, so the woken thread doesn't block on it at once. On the
    // frame clock the worker stays asleep all the same, because its condition looks only at stop
    // and the sync counters.
    cv.notify_all();
  }

  void Schedule(double due, int ad, AdEvent e, std::function<void()> done = {}) {
    jobs.push_back({due, nextSeq++, ad, std::move(e), std::move(done)});
  }

  // Turns the inbox into timed jobs. The generator is drawn here and only here, in
  // the order the calls were made, so a seed gives the same fills every run.
  void TakeInboxLocked(double now) {
    for (Command& c : inbox) {
      switch (c.type) {
        case Command::Type::Init:
          // An initialisation belongs to no ad, hence -1; TakeDueLocked recognises it by its
          // callback and never looks the number up.
          Schedule(now + config.initLatency, -1, {}, std::move(c.done));
          break;
        case Command::Type::Load: {
          auto it = ads.find(c.ad);
          if (it == ads.end()) break;
          AdEvent e;
          if (it->second.loading) {
            e.kind = Kind::FailedToLoad;
            e.message = "A load is already in progress";
            Schedule(now, c.ad, e);
            break;
          }
          it->second.loading = true;
          it->second.loaded = false;
          // The draw lies in [0, 1), so a fill of 1 fills every time and a fill of 0 never does. A
          // number is drawn in either case, which keeps later draws in step whatever the chance
          // is.
          const bool fills = std::uniform_real_distribution<double>(0, 1)(rng) < config.fill;
          e.kind = fills ? Kind::Loaded : Kind::FailedToLoad;
          if (!fills) e.message = config.loadError;
          Schedule(now + config.loadLatency, c.ad, e);
          break;
        }
        case Command::Type::Relay:
          Schedule(now, c.ad, c.event);
          break;
      }
    }
    inbox.clear();
  }

  struct Fire {
    Sink sink;
    AdEvent event;
    std::function<void()> done;
  };
  // Jobs that are due, in time order, with their effect on the advertisement applied.
  std::vector<Fire> TakeDueLocked(double now) {
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    std::vector<Fire> out;
    size_t n = 0;
    // The small tolerance absorbs rounding in summed times: a job due at 3.0 still runs when the
    // clock reads 2.9999999999.
    for (; n < jobs.size() && jobs[n].due <= now + 1e-9; ++n) {
      Job& j = jobs[n];
      if (j.done) {
        out.push_back({{}, {}, std::move(j.done)});
        continue;
      }
      auto it = ads.find(j.ad);
      if (it == ads.end()) continue;  // released meanwhile: nobody to tell
      if (j.event.kind == Kind::Loaded || j.event.kind == Kind::FailedToLoad) {
        it->second.loading = false;
        // The flag changes before the sink is called, so a sink that asks IsLoaded on receiving
        // Loaded gets true.
        it->second.loaded = j.event.kind == Kind::Loaded;
      }
      // The sink is copied out of the map because the call happens with the lock released, when
      // the entry may already have been erased.
      out.push_back({it->second.sink, j.event, {}});
    }
    jobs.erase(jobs.begin(), jobs.begin() + static_cast<long>(n));
    return out;
  }

  double NextDueLocked() const {
    // Stands for "nothing scheduled"; Run caps the wait it leads to.
    double next = 1e300;
    for (const Job& j : jobs) next = std::min(next, j.due);
    return next;
  }

  // What is due now, reported outside the lock: a sink takes the engine's queue lock.
  void Step(std::unique_lock<std::mutex>& lock) {
    const double now = NowLocked();
    // The inbox goes first, so a command with no delay, such as a relay, is reported in this same
    // step. With a load latency of 1, a load taken at 2.0 is due at 3.0.
    TakeInboxLocked(now);
    std::vector<Fire> fire = TakeDueLocked(now);
    lock.unlock();
    for (Fire& f : fire) {
      if (f.done)
        f.done();
      else if (f.sink)
        f.sink(f.event);
    }
    lock.lock();
  }

  void Run() {
    std::unique_lock lock(mu);
    while (!stop) {
      if (config.frameClock) {
        // On the frame clock the worker sleeps until FrameEnded asks for a step, and answers by
        // bringing syncDone level with syncAsked.
        cv.wait(lock, [&] { return stop || syncAsked != syncDone; });
        if (stop) break;
      }
      Step(lock);
      if (config.frameClock) {
        syncDone = syncAsked;
        cv.notify_all();
      } else if (inbox.empty() && !stop) {
        const double wait = NextDueLocked() - WallNow();
        if (wait > 0)
          cv.wait_for(lock, std::chrono::duration<double>(std::min(wait, 3600.0)),
                      [&] { return stop || !inbox.empty(); });
      }
    }
  }

  SimulatedAdConfig config;
  std::mt19937_64 rng;
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  mutable std::mutex mu;
  // Both the worker and a main thread waiting in FrameEnded sleep on this one variable, each with
  // its own condition. That is why wake-ups use notify_all: notify_one could wake the wrong one.
  std::condition_variable cv;
  std::map<int, Ad> ads;
  int nextAd = 1;
  std::vector<Command> inbox;
  std::vector<Job> jobs;
  uint64_t nextSeq = 0;
  double frameNow = 0;
  uint64_t syncAsked = 0, syncDone = 0;
  bool stop = false;
};

namespace {

const eng::Color kShade{0.06f, 0.05f, 0.09f, 1.f};
const eng::Color kTile = eng::Color::RGBA8(40, 92, 150);
const eng::Color kTileDark = eng::Color::RGBA8(22, 52, 92);
const eng::Color kLight = eng::Color::RGBA8(246, 244, 236);
const eng::Color kAccent = eng::Color::RGBA8(250, 196, 60);
const eng::Color kInk = eng::Color::RGBA8(24, 24, 28);

// Rounds up, so 14.2 seconds left reads "15" and "0" appears only at the end. The small
// subtraction keeps 14.0000001 from reading "15".
std::string Seconds(double s) { return std::to_string(static_cast<int>(std::ceil(s - 1e-6))); }

}  // namespace

// The card of a shown advertisement. It lives on the main thread and tells the
// worker what the viewer did; the worker reports it as any network would.
class AdCard : public eng::Component {
  ENG_COMPONENT(AdCard)
 public:
  std::weak_ptr<SimulatedAdNetwork::Shared> network;
  int ad = -1;
  double length = 15;
  double viewerLeavesAt = -1;
  double shownAt = 0;
  eng::Ref<eng::Text> countdown, caption;
  eng::Ref<eng::Slider> progress;
  eng::ObjectRef skipButton, closeButton;

  void Update() override {
    const double elapsed = eng::Clock().unscaledTime - shownAt;
    // The reward is handled before the leaving checks below. With a length of 15 and a viewer who
    // leaves at 15, the same update reports EarnedReward and then Closed; one who leaves at 5 gets
    // only Closed.
    if (!watched_ && elapsed >= length - 1e-9) {
      watched_ = true;
      AdEvent e;
      e.kind = Kind::EarnedReward;
      e.reward = {"continue", 1};
      Relay(e);
      skipButton->SetActive(false);
      closeButton->SetActive(true);
      caption->text = "Hadiah diterima!";
    }
    countdown->text = watched_ ? "0" : Seconds(length - elapsed);
    progress->set_value(static_cast<float>(std::min(elapsed, length)));
    if (!watched_) caption->text = "Hadiah dalam " + Seconds(length - elapsed) + " detik";
    // The back key (Escape on a desktop) is the skip or the close, as on a phone.
    const eng::Input& in = eng::Eng().input;
    if (in.GetKeyDown(eng::Key::Escape) || in.GetKeyDown(eng::Key::Back)) Leave();
    if (viewerLeavesAt >= 0 && elapsed >= viewerLeavesAt - 1e-9) Leave();
  }

  // Skip before the end (no reward) and close after it come to the same report.
  void Leave() {
    // The button, the back key and the scripted viewer can all arrive here, even within one
    // update; the flag makes it a single Closed report and a single Destroy.
    if (left_) return;
    left_ = true;
    AdEvent e;
    e.kind = Kind::Closed;
    Relay(e);
    eng::Eng().Destroy(object().root());
  }

 private:
  void Relay(const AdEvent& e) {
    // Does nothing once the network is gone; the card never keeps it alive.
    if (auto s = network.lock())
      s->Submit({SimulatedAdNetwork::Shared::Command::Type::Relay, ad, e, {}});
  }
  bool watched_ = false;
  bool left_ = false;
};

namespace {

void BuildCard(const std::shared_ptr<SimulatedAdNetwork::Shared>& s, int ad) {
  using eng::ui::Box;
  using eng::ui::Fill;
  using eng::ui::Span;
  eng::Engine& e = eng::Eng();
  // Above every canvas of the game, and kept through scene loads like a network's own
  // screen.
  eng::ObjectRef root = eng::ui::MakeCanvas("AdOverlay", {1080, 1920}, 0.5f, 1000);
  e.DontDestroyOnLoad(root);
  auto& card = root->AddComponent<AdCard>();
  card.network = s;
  card.ad = ad;
  card.length = s->config.length;
  card.viewerLeavesAt = s->config.viewerLeavesAt;
  card.shownAt = e.time.unscaledTime;

  // An opaque backdrop that is also a (dead) button: no press reaches the game below.
  auto shade = eng::ui::MakeImage(root, "AdBackdrop", Fill(), kShade);
  auto& blocker = shade->gameObject()->AddComponent<eng::Button>();
  blocker.interactable = false;

  eng::ui::MakeImage(root, "AdBadge", Box({0, 1}, {170, 80}, {125, -80}), kAccent);
  eng::ui::MakeLabel(root, "AdBadgeText", Box({0, 1}, {170, 80}, {125, -80}), "IKLAN", 44, kInk);

  eng::ObjectRef tile =
      eng::ui::MakeImage(root, "AdTile", Box({0.5f, 0.5f}, {900, 980}, {0, 180}), kTile)
          ->gameObject();
  eng::ui::MakeImage(tile, "AdTileBand", Span({0, 0}, {1, 0.3f}), kTileDark);
  eng::ui::MakeLabel(tile, "AdHeadline", Span({0, 0.62f}, {1, 0.9f}), "Iklan uji coba", 96, kLight);
  eng::ui::MakeLabel(tile, "AdBody", Span({0.06f, 0.36f}, {0.94f, 0.62f}),
                     "Jaringan iklan simulasi:\ntanpa internet, tanpa data pribadi.", 48, kLight);
  card.countdown =
      eng::ui::MakeLabel(tile, "AdCountdown", Span({0, 0.02f}, {1, 0.28f}), "", 150, kAccent);

  card.caption = eng::ui::MakeLabel(root, "AdCaption", Box({0.5f, 0.5f}, {900, 90}, {0, -400}), "",
                                    52, kLight);
  card.progress = eng::ui::MakeSlider(root, "AdProgress", Box({0.5f, 0.5f}, {900, 30}, {0, -480}),
                                      0, static_cast<float>(std::max(s->config.length, 0.001)), 0);
  card.progress->fillColor = kAccent;

  // 48 CSS pixels a thumb needs on a 360 x 800 phone are 129 units of this canvas.
  auto skip = eng::ui::MakeButton(root, "BtnSkipAd", Box({0.5f, 0}, {620, 140}, {0, 330}),
                                  "Lewati (tanpa hadiah)", kLight, {}, 48, kInk);
  skip->onClick.push_back(eng::Bind(card, [](AdCard& c) { c.Leave(); }));
  card.skipButton = skip->gameObject();
  auto close = eng::ui::MakeButton(root, "BtnCloseAd", Box({0.5f, 0}, {620, 140}, {0, 330}),
                                   "Tutup", kAccent, {}, 56, kInk);
  close->onClick.push_back(eng::Bind(card, [](AdCard& c) { c.Leave(); }));
  card.closeButton = close->gameObject();
  card.closeButton->SetActive(false);
  card.Update();  // the first picture already counts down
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config)
    : config_(config), s_(std::make_shared<Shared>(config)) {
  if (config_.ownThread) worker_ = std::thread([s = s_] { s->Run(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() { Shutdown(); }

void SimulatedAdNetwork::Shutdown() {
  {
    // Setting stop under the lock means the worker can't test its condition, miss the change and
    // then sleep through the notification. The block ends before the join because the worker needs
    // the same lock to finish.
    std::lock_guard lock(s_->mu);
    s_->stop = true;
  }
  s_->cv.notify_all();
  // A second call finds nothing to join, so the destructor may follow an explicit Shutdown.
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(s_->mu);
  s_->ads.clear();  // the sinks go: nothing more is reported
  s_->jobs.clear();
  s_->inbox.clear();
}

void SimulatedAdNetwork::Initialize(std::function<void()> done) {
  s_->Submit({Shared::Command::Type::Init, -1, {}, std::move(done)});
}

int SimulatedAdNetwork::CreateRewardedAd(const std::string& adUnitId, Sink sink) {
  std::lock_guard lock(s_->mu);
  // Ids count up from 1 and are never reused, so a job left over from a released ad can't reach a
  // newer one.
  const int id = s_->nextAd++;
  s_->ads[id] = {adUnitId, std::move(sink)};
  return id;
}

void SimulatedAdNetwork::ReleaseRewardedAd(int ad) {
  std::lock_guard lock(s_->mu);
  s_->ads.erase(ad);
}

void SimulatedAdNetwork::Load(int ad, const eng::ads::AdRequest&) {
  if (config_.throwOnLoad) throw std::runtime_error("the simulated network refused the request");
  s_->Submit({Shared::Command::Type::Load, ad, {}, {}});
}

bool SimulatedAdNetwork::IsLoaded(int ad) const {
  std::lock_guard lock(s_->mu);
  auto it = s_->ads.find(ad);
  return it != s_->ads.end() && it->second.loaded;
}

void SimulatedAdNetwork::Show(int ad) {
  AdEvent e;
  {
    // The ad is checked and used up under the lock, but the card is built after it is released:
    // BuildCard's first Update may submit a Closed, which takes this same mutex.
    std::lock_guard lock(s_->mu);
    auto it = s_->ads.find(ad);
    if (it == s_->ads.end()) return;
    if (!it->second.loaded) {
      e.kind = Kind::FailedToShow;
      e.message = "The advertisement is not ready";
    } else {
      it->second.loaded = false;  // one view per load, shown or not
      if (config_.failShow) {
        e.kind = Kind::FailedToShow;
        e.message = "The advertisement could not be shown";
      } else {
        e.kind = Kind::Opening;
      }
    }
  }
  // Opening goes first: a viewer who leaves at once reports the close from the card.
  s_->Submit({Shared::Command::Type::Relay, ad, e, {}});
  if (e.kind == Kind::Opening) BuildCard(s_, ad);
}

void SimulatedAdNetwork::FrameEnded(double unscaledTime) {
  // On the wall clock the worker times itself and needs no help from the frame.
  if (!config_.frameClock && config_.ownThread) return;
  std::unique_lock lock(s_->mu);
  if (s_->stop) return;
  s_->frameNow = unscaledTime;
  if (!config_.ownThread) {
    s_->Step(lock);
    return;
  }
  const uint64_t ask = ++s_->syncAsked;
  s_->cv.notify_all();
  // The main thread stands still here while the worker calls the sinks, so a sink that waited for
  // the main thread would hang both. The test for stop lets the wait end when the worker quits.
  s_->cv.wait(lock, [&] { return s_->stop || s_->syncDone >= ask; });
}

}  // namespace simads
