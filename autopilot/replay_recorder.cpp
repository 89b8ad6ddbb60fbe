/*
 * Collects a run frame by frame and writes it out when it ends. BeforeTick notes the frame's input
 * and time, the ad callback gathers reports while the engine ticks, and AfterTick decides whether
 * a run has begun, appends the frame and looks for an end. The start state has to be captured
 * before the tick that builds the scene, because by AfterTick it has already changed.
 */
#include "autopilot/replay_recorder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "autopilot/report.h"
#include "autopilot/run_start.h"
#include "engine/ads/ads.h"
#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"

namespace replay {
namespace {

// Only the last of several moves in a frame counts, unless something between reads it.
std::vector<eng::Input::Event> Coalesce(const std::vector<eng::Input::Event>& in) {
  std::vector<eng::Input::Event> out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const auto& e = in[i];
    // A move is dropped when the next event is a move, a press or a release with its own position.
    // In move, move, release without position, the first move goes and the second stays, as the
    // release needs it.
    if (e.type == eng::Input::Event::PMove && i + 1 < in.size()) {
      const auto& n = in[i + 1];
      if (n.type == eng::Input::Event::PMove || (n.type == eng::Input::Event::PDown) ||
          (n.type == eng::Input::Event::PUp && n.hasPos))
        continue;
    }
    out.push_back(e);
  }
  return out;
}

float ScoreOf(const std::string& summary) {
  auto j = nlohmann::json::parse(summary, nullptr, false);
  // Unreadable text parses to a discarded value, not an exception, and gives -1, which cannot beat
  // the initial bestScore_.
  if (!j.is_object() || !j.contains("score") || !j["score"].is_number()) return -1;
  return j["score"].get<float>();
}

bool Active(const eng::ObjectRef& o) { return o && o->activeInHierarchy(); }

}  // namespace

double TickClock::Next(double realSeconds) {
  // In units of one tick: 1.4 gives 1 and carries 0.4; a following 1.2 makes 1.6, gives 2 and
  // carries -0.4.
  const double want = std::max(0.0, realSeconds) + carry_;
  double ticks = std::round(want / kTickSeconds);
  if (ticks < 1) ticks = 1;
  if (ticks > kMaxTicks) {
    ticks = kMaxTicks;
    // The time beyond the limit is thrown away, so one long stall does not stretch the frames
    // after it.
    carry_ = 0;
  } else {
    carry_ = want - ticks * kTickSeconds;
  }
  last_ = ticks * kTickSeconds;
  return last_;
}

Recorder::Recorder(eng::Engine& e, uint64_t seed) : e_(e), seed_(seed) {
  // The callback holds this, so Detach has to clear it before the recorder goes. A null event
  // reports that initialization finished.
  eng::ads::MobileAds::Get().onDelivered = [this](const eng::ads::AdEvent* ev) {
    if (suspended_ || !run_) return;
    AdReport a;
    a.kind = ev ? static_cast<uint8_t>(ev->kind) : AdReport::kInitialized;
    if (ev) a.message = ev->message.substr(0, 200);
    // Where char is signed, bytes above 0x7f read as negative and are replaced too, so a character
    // cut in half at 200 bytes leaves no broken text.
    for (char& c : a.message)
      if (c < 0x20 || c > 0x7e) c = '?';
    frameAds_.push_back(std::move(a));
  };
}

Recorder::~Recorder() { Detach(); }

void Recorder::Detach() {
  if (detached_) return;
  detached_ = true;
  if (auto* ads = e_.GetService<eng::ads::MobileAds>()) ads->onDelivered = nullptr;
}

void Recorder::BeforeStartScene() {
  CaptureStart(e_, before_);
  before_.adStatus = 0;
  startPending_ = true;
}

void Recorder::BeforeTick(double dt, bool fixedDt) {
  if (suspended_) return;
  frameDt_ = dt;
  frameFixed_ = fixedDt;
  frameAds_.clear();
  frameInput_ = Coalesce(e_.input.queuedEvents());
  // Any frame without a run may turn out to start one, so the state is captured anew each time.
  // With a start pending, the capture made before the scene was built must stand.
  if (!run_ && !startPending_) CaptureStart(e_, before_);
}

void Recorder::Start(const Replay& start) {
  run_ = start;
  Replay& r = *run_;
  r.seed = seed_;
  r.scene = kGameplayScene;
  r.builtBeforeFirstFrame = startPending_;
  r.startDistance = startDistance_;
  r.lives = lives_;
  r.frames = 0;
  r.ticks.clear();
  r.input.clear();
  r.ads.clear();
  r.fixedDt = frameFixed_ ? frameDt_ : 1.0 / 60.0;
  checks_.clear();
  ended_ = false;
}

void Recorder::AfterTick() {
  if (suspended_) return;
  auto gm = game::GameManager::instance;
  const bool newRun = e_.activeScene() == kGameplayScene && gm && gm.id() != gameManager_;
  if (newRun) {
    gameManager_ = gm.id();
    run_.reset();
    // The menu's demonstration keeps nothing, so it leaves no replay either.
    if (!e_.prefs.scratch()) Start(before_);
  }
  // Cleared after Start, which reads it for builtBeforeFirstFrame.
  startPending_ = false;
  if (!run_) return;
  Replay& r = *run_;
  // Once a frame is counted, an empty ticks list means fixed frame times so far; the first frame
  // has nothing to disagree with.
  if (frameFixed_ != r.ticks.empty() && r.frames > 0) {
    // The frame times changed kind: the rest would not play back the same.
    run_.reset();
    return;
  }
  ++r.frames;
  if (!frameFixed_) r.ticks.push_back(static_cast<uint32_t>(std::llround(frameDt_ / kTickSeconds)));
  for (const auto& ev : frameInput_) r.input.push_back({r.frames, ev});
  for (auto& a : frameAds_) {
    a.frame = r.frames;
    r.ads.push_back(a);
  }
  frameAds_.clear();
  // One check per frame, so checks_[f - 1] belongs to frame f.
  checks_.push_back(StateCheck(e_));

  auto ui = game::UIManager::instance;
  const bool won = ui && Active(ui->winPanel);
  const bool lost = gm && gm->state() == game::GameState::Dead && ui && Active(ui->PanelGameOver);
  if (ended_ && gm && gm->state() == game::GameState::Play) ended_ = false;  // continued
  if ((won || lost) && !ended_) {
    Keep();
    ended_ = true;
  }
  // Dropping the run while the load is still pending lets the next BeforeTick capture the start of
  // the scene to come.
  if (e_.sceneLoadPending() || e_.quitRequested() || r.frames >= kMaxFrames) EndRun();
}

void Recorder::EndRun() {
  if (run_ && !ended_) Keep();
  run_.reset();
}

void Recorder::Finish() {
  if (!suspended_) EndRun();
  // The window lets its engine go before this recorder: nothing of it may be touched later.
  Detach();
}

void Recorder::Suspend() {
  suspended_ = true;
  // The run watched from stays as it was kept; what follows the watching is not in it.
  run_.reset();
}

void Recorder::Resume() {
  suspended_ = false;
  // Takes the present manager as already seen, or AfterTick would record the middle of its run as
  // a new one.
  if (auto gm = game::GameManager::instance) gameManager_ = gm.id();
}

void Recorder::Keep() {
  Replay r = *run_;
  // At most 8 KiB of checks: a long run checks every few frames.
  r.checkEvery = std::max<uint32_t>(1, (r.frames + 8191) / 8192);
  r.checks.clear();
  for (uint32_t f = r.checkEvery; f <= r.frames; f += r.checkEvery)
    r.checks.push_back(checks_[f - 1]);
  r.summary = RunSummary(e_, r.frames, r.Seconds());
  const std::string bytes = Encode(r);
  if (bytes.size() > kMaxFileBytes) {
    LOG_WARN("replay: the run is too long to keep (", bytes.size() >> 10, " KiB)");
    return;
  }
  lastSize_ = bytes.size();
  if (e_.prefs.WriteFile(kLastRunFile, bytes)) ++written_;
  if (!bestKnown_) {
    bestKnown_ = true;
    Replay best;
    std::string why;
    if (!e_.prefs.dir().empty() && ReadFile(e_.prefs.dir() + "/" + kBestRunFile, best, why))
      bestScore_ = ScoreOf(best.summary);
  }
  const float score = ScoreOf(r.summary);
  // The best score moves only when the file was written, so a failed write does not raise the bar
  // for later runs.
  if (score > bestScore_ && e_.prefs.WriteFile(kBestRunFile, bytes)) {
    bestScore_ = score;
    ++written_;
  }
}

}  // namespace replay
