/*
 * Plays a recorded run inside the live engine, then gives the game back what it held. For a
 * watched frame HoldFrame takes the player's input, BeforeTick counts the frame and hands it to
 * the player object, the program ticks the engine, and AfterTick closes the frame; a skip plays
 * whole frames inside HoldFrame instead. A button's click only stores a path, which AfterTick
 * picks up once no replay is playing. A non-null player_ is what marks a replay as playing, and
 * live_ keeps the game's own state from Begin until PutBack.
 */
#include "autopilot/watch.h"

#include <chrono>
#include <filesystem>

#include "autopilot/run_start.h"
#include "autopilot/testing_aids.h"
#include "engine/ads/ads.h"
#include "engine/ui/build.h"
#include "game/ads/rewarded_ad_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_index.h"

namespace replay {
namespace {

constexpr int kMenuScene = game::scenes::kMainMenu;
constexpr const char* kBadgeText = "replay";
constexpr const char* kPauseText = "Jeda";
constexpr const char* kPlayText = "Putar";
constexpr const char* kSkipText = "Ke akhir";
constexpr double kSkipBudgetMs = 30;  // a skip plays this long a frame, the picture stays live

void Collect(eng::Engine& e, const eng::Object& o, const std::string& name,
             std::vector<eng::ObjectRef>& out) {
  // A match does not end the descent, so matches nested under it are gathered too. Active state is
  // not looked at: BindButtons has to find the button it hid earlier.
  if (o.name == name) out.push_back(eng::ObjectRef(o.id()));
  for (eng::Id ch : o.children())
    if (eng::Object* c = e.LookupObject(ch)) Collect(e, *c, name, out);
}

std::vector<eng::ObjectRef> AllNamed(eng::Engine& e, const std::string& name) {
  std::vector<eng::ObjectRef> out;
  for (auto& root : e.SceneRoots(false)) Collect(e, *root.get(), name, out);
  return out;
}

void SetLabel(const eng::ObjectRef& button, const std::string& text) {
  if (!button) return;
  if (auto t = button->GetComponentInChildren<eng::Text>(true)) t->text = text;
}

// A press of the player's this frame: where it went down.
bool PressedAt(const std::vector<eng::Input::Event>& events, eng::Vec2& at) {
  for (const auto& ev : events)
    if (ev.type == eng::Input::Event::PDown) {
      at = ev.pos;
      return true;
    }
  return false;
}

bool KeyDown(const std::vector<eng::Input::Event>& events, std::initializer_list<eng::Key> keys) {
  for (const auto& ev : events)
    if (ev.type == eng::Input::Event::KeyDown)
      for (eng::Key k : keys)
        if (ev.key == k) return true;
  return false;
}

// What the live game held, put back: all CaptureStart takes but the saved values, which
// the scratch stretch keeps.
void PutBack(eng::Engine& e, const Replay& live) {
  // ApplyStart would not do here, as it also replaces the saved values.
  e.random.set_state(live.rng);
  e.set_clocks(live.clocks);
  e.input.set_held(live.held);
  e.input.SetScreenSize({live.screenW, live.screenH});
  ApplyCounters(live);
}

}  // namespace

// The recorder may be null and is tested before each use; restoreAds is called untested, so it
// must hold a function.
Watch::Watch(eng::Engine& e, Recorder* recorder, std::function<void()> restoreAds)
    : e_(e), recorder_(recorder), restoreAds_(std::move(restoreAds)) {}

// Nothing of the engine is touched here: a program may let its engine go first. The
// buttons' listeners hold only a weak token, which goes with this watch.
Watch::~Watch() = default;

double Watch::FrameDt() const {
  // Frames count from 1 and frame_ is the last one begun, so this must be asked before BeforeTick
  // moves it on. The clamp covers the end: with 600 frames and frame_ at 600, it asks for 600, not
  // 601.
  return player_ ? player_->FrameDt(std::min<long long>(frame_ + 1, player_->frames())) : 0;
}

bool Watch::Start(const std::string& path, std::string& why) {
  Replay r;
  // Counters are checked while nothing has been touched yet, because ApplyCounters relies on that
  // check.
  if (!ReadFile(path, r, why) || !CheckCounters(r, why)) return false;
  return Begin(std::move(r), true, why);
}

bool Watch::Begin(Replay r, bool toMenu, std::string& why) {
  // Refused before the capture and the scratch stretch, so this failure has nothing to undo.
  if (!e_.HasScene(r.scene)) {
    why = "its scene is not in this game";
    return false;
  }
  // Must come before the player object begins, which puts the replay's state over the live one.
  CaptureStart(e_, live_);
  toMenu_ = toMenu;
  e_.prefs.BeginScratch();
  if (recorder_) recorder_->Suspend();
  // The replay brings its own stand-in network and controller; the live ones go, and
  // new ones come back at the end.
  if (auto* ads = game::RewardedAdController::instance.get())
    e_.DestroyImmediate(ads->gameObject());
  if (auto card = e_.Find("AdOverlay")) e_.DestroyImmediate(card);
  player_ = std::make_unique<Player>(std::move(r));
  if (!player_->Begin(e_, why)) {
    // Undoes the steps above, much as Finish does; the ad controller is already destroyed, so
    // restoreAds_ is needed here too.
    player_.reset();
    e_.prefs.EndScratch();
    PutBack(e_, live_);
    if (recorder_) recorder_->Resume();
    restoreAds_();
    return false;
  }
  frame_ = 0;
  paused_ = skipping_ = pendingFinish_ = false;
  // New for each replay, so no streamer counts as seen, and filled from the recording's own
  // distance and lives. r has been moved from by now, hence the reads through player_.
  aids_ =
      std::make_unique<app::TestingAids>(player_->replay().startDistance, player_->replay().lives);
  // A scene that was already built gets its values before frame 1; otherwise the first Apply
  // follows frame 1's tick.
  if (player_->replay().builtBeforeFirstFrame) aids_->Apply();
  MakeBadge();
  return true;
}

void Watch::MakeBadge() {
  using eng::ui::Box;
  // Offsets are in units of the 1080 by 1920 canvas. The two buttons sit 225 apart and are 210
  // wide, which leaves a gap of 15.
  badge_ = eng::ui::MakeCanvas("ReplayBadge", {1080, 1920}, 0.5f, 950);
  e_.DontDestroyOnLoad(badge_);
  const eng::Color red = eng::Color::RGBA8(196, 40, 40), ink = eng::Color::RGBA8(30, 20, 10);
  const eng::Color cream = eng::Color::RGBA8(250, 240, 215);
  auto tag = eng::ui::MakeImage(badge_, "ReplayTag", Box({0, 1}, {210, 84}, {125, -440}), red);
  tag->raycastTarget = false;
  eng::ui::MakeLabel(tag->gameObject(), "ReplayTagText", eng::ui::Fill(), kBadgeText, 50, cream);
  // Drawn as buttons, worked by the watch itself: the replay's own presses never reach them.
  // A thumb tall on a phone, like every other button.
  auto control = [&](const char* name, eng::Vec2 offset, const char* text) {
    auto img = eng::ui::MakeImage(badge_, name, Box({1, 1}, {210, 145}, offset), cream);
    img->raycastTarget = false;
    eng::ui::MakeLabel(img->gameObject(), "Label", eng::ui::Fill(), text, 42, ink);
    return img->gameObject();
  };
  pauseButton_ = control("ReplayPause", {-350, -470}, kPauseText);
  skipButton_ = control("ReplaySkip", {-125, -470}, kSkipText);
  pauseLabel_ = pauseButton_->GetComponentInChildren<eng::Text>();
}

bool Watch::HoldFrame() {
  if (!player_) return false;
  // Copied before the queue is dropped: the badge reads the copy, and the game never gets the
  // player's events. This has to run before BeforeTick, so that only live input is thrown away.
  const std::vector<eng::Input::Event> mine = e_.input.queuedEvents();
  e_.input.DropQueued();
  eng::Vec2 at;
  const eng::Vec2 screen = e_.input.screenSize();
  const bool pressed = PressedAt(mine, at);
  auto hit = [&](const eng::ObjectRef& o) {
    // at is only meaningful when pressed is true, so that test comes first.
    return pressed && o && eng::ScreenRectOf(*o, screen).Contains(at);
  };
  if (hit(pauseButton_) || KeyDown(mine, {eng::Key::Space})) {
    paused_ = !paused_;
    if (pauseLabel_) pauseLabel_->text = paused_ ? kPlayText : kPauseText;
  }
  if (hit(skipButton_) || KeyDown(mine, {eng::Key::Return, eng::Key::Escape, eng::Key::Back}))
    skipping_ = true;
  // skipping_ stays set until Finish, so a skip runs on over several calls and wins over a pause.
  if (skipping_) {
    // Frames played here, as fast as they go, a slice at a time.
    const auto start = std::chrono::steady_clock::now();
    // The clock is read before a frame, not during it, so the last one may overrun. At 10 ms a
    // frame, frames start at 0, 10 and 20 ms, and the loop stops at 30.
    while (frame_ < player_->frames() &&
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count() < kSkipBudgetMs)
      PlayFrame();
    if (frame_ >= player_->frames()) Finish();
    return true;
  }
  return paused_;
}

void Watch::PlayFrame() {
  ++frame_;
  player_->BeforeTick(e_, frame_);
  // The recorded frame time is used however fast the skip runs, so the game steps as it would when
  // watched.
  e_.Tick(static_cast<float>(player_->FrameDt(frame_)));
  if (aids_) aids_->Apply();
  player_->AfterTick(e_, frame_);
}

void Watch::BeforeTick() {
  if (!player_) return;
  ++frame_;
  player_->BeforeTick(e_, frame_);
}

void Watch::AfterTick() {
  if (player_) {
    // Same order as in PlayFrame, so a skipped frame and a watched one are handled alike.
    if (aids_) aids_->Apply();
    player_->AfterTick(e_, frame_);
    if (frame_ >= player_->frames()) Finish();
    return;
  }
  if (!request_.empty()) {
    const std::string path = request_;
    // Cleared before the attempt, so a file that cannot be played is tried once and not again
    // after every frame.
    request_.clear();
    Replay r;
    std::string why;
    if (!ReadFile(path, r, why) || !CheckCounters(r, why) ||
        !Begin(std::move(r), requestToMenu_, why)) {
      LOG_WARN("replay: cannot play ", path, ": ", why);
      // Both kinds of button are marked, whichever was pressed, but only those showing now.
      for (const char* name : {kWatchButton, kBestRunButton})
        for (auto& o : AllNamed(e_, name))
          if (auto b = o->GetComponent<eng::Button>(); b && o->activeInHierarchy()) {
            b->interactable = false;
            SetLabel(o, kCannotPlay);
          }
    }
    // Binding waits while a replay plays; Finish resets sceneSeen_ so that it happens afterwards.
    if (player_) return;
  }

  // A new scene: its buttons learn what to play.
  auto gm = game::GameManager::instance;
  // The scene number alone would miss a reload of the same scene, where a new GameManager brings a
  // new id.
  if (e_.activeScene() != sceneSeen_ || gm.id() != gameManagerSeen_) {
    sceneSeen_ = e_.activeScene();
    gameManagerSeen_ = gm.id();
    BindButtons();
  }
}

void Watch::BindButtons() {
  const std::string dir = e_.prefs.dir();
  if (dir.empty()) return;
  auto bind = [&](const char* name, const std::string& file, bool toMenu) {
    for (auto& o : AllNamed(e_, name)) {
      auto b = o->GetComponent<eng::Button>();
      if (!b) continue;
      // Drops earlier listeners, so binding again does not stack them.
      b->onClick.clear();
      std::weak_ptr<Watch*> self = self_;
      const std::string path = dir + "/" + file;
      b->onClick.push_back(
          {eng::Ref<eng::Component>(b.id()), [self, path, toMenu](eng::Component&) {
             if (auto w = self.lock()) {
               (*w)->request_ = path;
               (*w)->requestToMenu_ = toMenu;
             }
           }});
    }
  };
  bind(kWatchButton, kLastRunFile, false);
  // The menu offers the best run once there is one, and says so when it cannot be played.
  const std::string best = dir + "/" + kBestRunFile;
  std::error_code ec;
  // The error code form does not throw; a failed lookup counts as no file.
  const bool exists = std::filesystem::exists(best, ec);
  Replay r;
  std::string why;
  const bool playable = exists && ReadFile(best, r, why) && CheckCounters(r, why);
  for (auto& o : AllNamed(e_, kBestRunButton)) {
    // No file hides the button; a file that fails to read or names unknown counters leaves it
    // showing, but disabled and labelled kCannotPlay.
    o->SetActive(exists);
    if (auto b = o->GetComponent<eng::Button>()) b->interactable = playable;
    SetLabel(o, playable || !exists ? kBestRunText : kCannotPlay);
  }
  bind(kBestRunButton, kBestRunFile, true);
}

void Watch::Finish() {
  if (!player_) return;
  const bool toMenu = toMenu_;
  if (player_->divergedAt())
    LOG_WARN("replay: the state differs from the recording from frame ", player_->divergedAt());
  else
    LOG_INFO("replay: ", frame_, " frames played as recorded");
  // The player object and the aids go first, then the replay's objects, and only then is the live
  // state put back over what the run left.
  player_.reset();
  aids_.reset();
  if (badge_) e_.DestroyImmediate(badge_);
  badge_ = {};
  if (auto card = e_.Find("ReplayAdHold")) e_.DestroyImmediate(card);
  if (auto* ads = game::RewardedAdController::instance.get())
    e_.DestroyImmediate(ads->gameObject());
  e_.prefs.EndScratch();
  PutBack(e_, live_);
  restoreAds_();
  // Without toMenu no scene is loaded, and the game stays where the run's last frame left it.
  if (toMenu) e_.LoadScene(kMenuScene);
  // Resumed last, so the recorder stands aside through the whole clean-up.
  if (recorder_) recorder_->Resume();
  paused_ = skipping_ = false;
  sceneSeen_ = -2;  // bind the buttons of where it lands
}

}  // namespace replay
