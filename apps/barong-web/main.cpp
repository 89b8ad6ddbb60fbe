// barong in the browser: the same scenes, frame loop and renderer as the window, on a
// WebGL 2 canvas, the browser driving the frames. Options come from the page's address
// (?scene=3&pref=tutorial=6 reads as --scene 3 --pref tutorial=6).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/autoplay.h"
#include "autopilot/replay_recorder.h"
#include "autopilot/report.h"
#include "autopilot/run_start.h"
#include "autopilot/testing_aids.h"
#include "autopilot/watch.h"
#include "content/ads_content.h"
#include "content/scenes.h"
#include "content/workshop/workshop.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/text.h"
#include "engine/ui/widgets.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/workshop/show_fps.h"
#include "platform/app/ad_network.h"
#include "platform/app/frame_loop.h"
#include "platform/app/options.h"
#include "platform/app/percentile.h"
#include "platform/headless/script_player.h"
#include "platform/web/browser.h"
#include "platform/web/web_backend.h"

namespace {

constexpr const char* kSaves = "/barong";  // on IndexedDB

using app::Percentile;

// A short buzz when an obstacle costs a life, a longer one for the lost run; none while
// the effects are silenced.
class Haptics {
 public:
  void Frame() {
    using game::GameState;
    const auto& gm = game::GameManager::instance;
    const GameState now = gm ? gm->state() : GameState::Start;
    if (now != last_ && (now == GameState::Impact || now == GameState::Dead) && Audible()) {
      static constexpr int kHit[] = {40};
      static constexpr int kLoss[] = {90, 60, 180};
      if (now == GameState::Impact)
        web::Vibrate(kHit, 1);
      else
        web::Vibrate(kLoss, 3);
    }
    last_ = now;
  }

 private:
  // Volumes not saved yet are full, as the menu's first-run defaults make them.
  static bool Audible() {
    using game::PlayerData;
    for (const std::string* k : {&PlayerData::key_masterSFXVolume, &PlayerData::key_masterVolume})
      if (eng::Store().HasKey(*k) && PlayerData::Load(*k) <= 0) return false;
    return true;
  }
  game::GameState last_ = game::GameState::Start;
};

struct App {
  app::Options opt;
  std::unique_ptr<eng::Engine> engine;
  web::WebBackend device;
  std::unique_ptr<app::FrameLoop> loop;
  std::unique_ptr<headless::Autoplay> autoplay;
  std::unique_ptr<app::TestingAids> aids;
  Haptics haptics;
  // Runs kept beside the saves, and watched again.
  std::unique_ptr<replay::Recorder> recorder;
  std::unique_ptr<replay::Watch> watch;
  replay::TickClock ticks;
  double last = -1;  // the previous frame's start; < 0: none to measure from
  int flushesSynced = 0;
  // Frame figures since the last reset: time between frames, our own share of it, what
  // the 3-D scene drew, and how many frames drew the interface anew (the others left the
  // page's picture of it as it was).
  struct Figures {
    std::vector<double> intervalMs, workMs, drawCalls, instances, triangles;
    long long interfaceDrawn = 0;
    double interfaceShare = 0;  // of the canvas drawn over, summed
  } fig;
};

App* g_app = nullptr;

void FrameOrFail();

void Frame() {
  // As the window: what escapes a frame ends the game, saying why, instead of leaving a
  // frozen picture behind.
  try {
    FrameOrFail();
  } catch (const std::exception& ex) {
    emscripten_cancel_main_loop();
    web::Fail(std::string("barong stopped by an internal error: ") + ex.what());
  }
}

void FrameOrFail() {
  App& a = *g_app;
  eng::Engine& e = *a.engine;
  const double now = emscripten_get_now();
  const double real = a.last < 0 ? 1.0 / 60.0 : (now - a.last) / 1000.0;
  const double dt = a.watch->active() ? a.watch->FrameDt() : a.ticks.Next(real);
  const app::FrameLoop::Step step = a.loop->Frame(dt);
  web::PumpAudio();
  // Phones throw hidden tabs away: what was saved must be in the storage by then.
  if (a.device.leftPage()) e.prefs.Flush();
  if (e.prefs.flushWrites() != a.flushesSynced) {
    a.flushesSynced = e.prefs.flushWrites();
    web::SyncSaves();
  }
  if (step == app::FrameLoop::Step::Quit) {
    a.recorder->Finish();
    e.prefs.Flush();
    web::SyncSaves();
    emscripten_cancel_main_loop();
    web::Closed();
    return;
  }
  if (step != app::FrameLoop::Step::Ran) {
    a.last = -1;  // the time away is no frame time
    return;
  }
  a.haptics.Frame();
  App::Figures& f = a.fig;
  if (a.last >= 0) f.intervalMs.push_back(now - a.last);
  f.workMs.push_back(emscripten_get_now() - now);
  f.interfaceDrawn += a.device.interfaceDrawn();
  f.interfaceShare += a.device.interfaceShare();
  if (const sdlgl::DrawStats* d = a.device.sceneStats()) {
    f.drawCalls.push_back(d->drawCalls);
    f.instances.push_back(d->instances);
    f.triangles.push_back(static_cast<double>(d->triangles));
  }
  a.last = now;
  if (f.intervalMs.size() > 100000) f = {};
  if (a.loop->frame() == 1) web::Ready();
}

void Start(int savesOk) {
  App& a = *g_app;
  eng::Engine& e = *a.engine;
  if (!savesOk) LOG_WARN("saves: progress lasts only while this page is open");
  std::string why;
  if (!a.device.Open(e.input, a.opt.checkGl, why)) {
    web::Fail("barong: " + why);
    return;
  }
  e.prefs.Open(kSaves);
  for (const auto& p : a.opt.prefs) {
    if (auto* f = std::get_if<float>(&p.value))
      e.prefs.SetFloat(p.key, *f);
    else
      e.prefs.SetInt(p.key, std::get<int>(p.value));
  }
  e.prefs.Flush();
  // Written down so any visit can be played again with &seed=.
  // (on the console whatever the log level: the page says little otherwise).
  const uint64_t seed = app::RunSeed(app::kWeb, a.opt);
  e.random.Seed(seed);
  std::printf("seed: %llu\n", static_cast<unsigned long long>(seed));
  if (!a.opt.mute) a.device.OpenAudio(eng::AudioMixer::Get(), why);

  int scene = -1;
  if (a.opt.scene) {
    if (!e.HasScene(*a.opt.scene)) {
      web::Fail("barong: scene " + std::to_string(*a.opt.scene) + " is not in the scene table");
      return;
    }
    scene = *a.opt.scene;
  } else {
    for (int i = 0; i < 64 && scene < 0; ++i)
      if (e.HasScene(i)) scene = i;
  }
  // The simulated network on the wall clock, as in the window.
  app::InstallAdNetwork(a.opt, false);
  a.recorder = std::make_unique<replay::Recorder>(e, seed);
  a.recorder->SetAids(a.opt.startDistance, a.opt.lives);
  if (scene == replay::kGameplayScene) a.recorder->BeforeStartScene();
  e.LoadSceneNow(scene);
  if (a.opt.showFps && !e.FindObjectOfType<game::showFPS>())
    e.DontDestroyOnLoad(content::workshop::BuildFpsOverlay());

  a.loop = std::make_unique<app::FrameLoop>(e, a.device, std::vector<headless::InputCommand>{},
                                            1.0 / 60.0, "barong");
  a.aids = std::make_unique<app::TestingAids>(a.opt.startDistance, a.opt.lives);
  a.aids->Apply();
  a.watch = std::make_unique<replay::Watch>(e, a.recorder.get(), [&a] {
    app::InstallAdNetwork(a.opt, false);
    content::EnsureAds();
    content::RebindShowButton();
  });
  a.loop->holdFrame = [&a] { return a.watch->HoldFrame(); };
  a.loop->afterTick = [&a](long long) {
    if (a.watch->active()) {
      a.watch->AfterTick();
      return;
    }
    a.aids->Apply();
    a.recorder->AfterTick();
    a.watch->AfterTick();
  };
  if (a.opt.autoplay) a.autoplay = std::make_unique<headless::Autoplay>();
  a.loop->beforeTick = [&a](long long frame) {
    if (a.watch->active()) {
      a.watch->BeforeTick();
      return;
    }
    if (a.autoplay) a.autoplay->Drive(*a.engine, frame);
    a.recorder->BeforeTick(a.ticks.last(), false);
  };
  // 0 frames per second: the browser's own pace (requestAnimationFrame), which also
  // stops while the page is hidden.
  emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

// Test hooks, read by the page's `barong` object.
extern "C" {

// The run as the simulator traces it, plus what only the page knows.
EMSCRIPTEN_KEEPALIVE const char* barong_status() {
  static std::string out;
  if (!g_app || !g_app->engine || !g_app->loop) return "null";
  App& a = *g_app;
  auto j = headless::TraceLine(*a.engine, a.loop->frame(), a.engine->time.time);
  j["result"] = headless::ResultName(headless::CurrentResult(*a.engine));
  nlohmann::ordered_json saved = nlohmann::ordered_json::object();
  for (const auto& [k, v] : a.engine->prefs.values()) {
    if (auto* f = std::get_if<float>(&v))
      saved[k] = *f;
    else
      saved[k] = std::get<int>(v);
  }
  j["saved"] = saved;
  // The runs kept beside the saves, and whether one is being watched.
  nlohmann::ordered_json replays = nlohmann::ordered_json::array();
  for (const char* f : {replay::kLastRunFile, replay::kBestRunFile})
    if (FILE* in = std::fopen((std::string(kSaves) + "/" + f).c_str(), "rb")) {
      std::fclose(in);
      replays.push_back(f);
    }
  j["replays"] = replays;
  j["watching"] = a.watch && a.watch->active();
  j["savesSynced"] = web::SavesSynced();
  // Settled: nothing flushed is waiting for the storage.
  j["savesSettled"] = !a.engine->prefs.dirty() && !web::SavesBusy() &&
                      a.flushesSynced == a.engine->prefs.flushWrites();
  j["canvas"] = {a.device.canvas().width(), a.device.canvas().height()};
  const web::Canvas::Insets& in = a.device.canvas().insets();
  j["insets"] = {in.top, in.right, in.bottom, in.left};
  j["audio"] = web::AudioRunning();
  j["audioWorklet"] = web::AudioOffMainThread();
  j["audioGaps"] = web::AudioGaps();
  out = j.dump();
  return out.c_str();
}

// Where the widget of an object name is, in the canvas's CSS pixels from its top-left
// corner (the tests tap there); null when no active widget has that name.
EMSCRIPTEN_KEEPALIVE const char* barong_widget(const char* name) {
  static std::string out;
  eng::Vec2 p{};
  if (!g_app || !g_app->engine || !headless::WidgetCentre(*g_app->engine, name, p)) return "null";
  const web::Canvas& c = g_app->device.canvas();
  const double sx = c.width() > 0 ? c.cssWidth() / c.width() : 1;
  const double sy = c.height() > 0 ? c.cssHeight() / c.height() : 1;
  nlohmann::ordered_json j = {{"x", p.x * sx}, {"y", (c.height() - p.y) * sy}};
  out = j.dump();
  return out.c_str();
}

// The page's own events: the phone turned sideways (the run pauses, as when the page
// is left) and the back gesture (as Escape: a run pauses, an open panel closes, the main
// menu asks before leaving).
EMSCRIPTEN_KEEPALIVE void barong_page_pause() {
  if (g_app && g_app->engine) g_app->engine->input.QueueFocusLost();
}

EMSCRIPTEN_KEEPALIVE void barong_page_back() {
  if (!g_app || !g_app->engine) return;
  g_app->engine->input.QueueKey(eng::Key::Escape, true);
  g_app->engine->input.QueueKey(eng::Key::Escape, false);
}

// The screen's safe-area insets over the canvas, in CSS pixels.
EMSCRIPTEN_KEEPALIVE void barong_page_insets(double top, double right, double bottom, double left) {
  if (g_app) g_app->device.SetInsets(top, right, bottom, left);
}

// Every button and draggable slider on the screen, or with `names` (comma-separated)
// every object of those names, in the canvas's CSS pixels from its top-left corner: its
// rectangle, and where a press reaches it.
EMSCRIPTEN_KEEPALIVE const char* barong_widgets(const char* names) {
  static std::string out;
  if (!g_app || !g_app->engine || !g_app->loop) return "[]";
  const std::string wanted = std::string(",") + (names ? names : "") + ",";
  const web::Canvas& c = g_app->device.canvas();
  const double sx = c.width() > 0 ? c.cssWidth() / c.width() : 1;
  const double sy = c.height() > 0 ? c.cssHeight() / c.height() : 1;
  auto css = [&](const eng::Rect& r) {
    return nlohmann::ordered_json{
        {"x", r.x * sx}, {"y", (c.height() - r.y - r.h) * sy}, {"w", r.w * sx}, {"h", r.h * sy}};
  };
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  const eng::Vec2 screen{static_cast<float>(c.width()), static_cast<float>(c.height())};
  for (const auto& item : eng::UiSystem::Get().DrawList(screen)) {
    const eng::Object& o = *item.object.get();
    const auto b = o.GetComponent<eng::Button>();
    const auto s = o.GetComponent<eng::Slider>();
    const bool button = b && b->enabled(), slider = !button && s && s->enabled() && s->interactable;
    if (wanted.size() > 2 ? wanted.find("," + o.name + ",") == std::string::npos
                          : !button && !slider)
      continue;
    list.push_back({{"name", o.name},
                    {"kind", button   ? "button"
                             : slider ? "slider"
                                      : "other"},
                    {"rect", css(item.rect)},
                    {"touch", css(eng::UiSystem::TouchArea(item))}});
  }
  out = list.dump();
  return out.c_str();
}

// Frame figures since the last call with reset set.
EMSCRIPTEN_KEEPALIVE const char* barong_frame_stats(int reset) {
  static std::string out;
  if (!g_app) return "null";
  App& a = *g_app;
  App::Figures& f = a.fig;
  nlohmann::ordered_json j = {
      {"frames", f.intervalMs.size()},
      {"medianMs", Percentile(f.intervalMs, 0.5)},
      {"p95Ms", Percentile(f.intervalMs, 0.95)},
      {"workMedianMs", Percentile(f.workMs, 0.5)},
      {"workP95Ms", Percentile(f.workMs, 0.95)},
      {"interfaceDrawn",
       f.workMs.empty() ? 0.0 : static_cast<double>(f.interfaceDrawn) / f.workMs.size()},
      // How much of the canvas a frame drew the interface over, on average.
      {"interfaceArea", f.workMs.empty() ? 0.0 : f.interfaceShare / f.workMs.size()},
      {"drawCalls", Percentile(f.drawCalls, 0.5)},
      {"instances", Percentile(f.instances, 0.5)},
      {"triangles", Percentile(f.triangles, 0.5)},
      {"width", a.device.canvas().width()},
      {"height", a.device.canvas().height()},
      {"context", a.device.canvas().contextName()}};
  if (reset) f = {};
  out = j.dump();
  return out.c_str();
}
}

int main(int argc, char** argv) {
  auto& log = eng::GetLog();
  log.ClearSinks();
  log.AddSink(std::make_shared<web::ConsoleSink>());
  static App a;
  g_app = &a;
  // The shared command line: the page takes the options that make sense without files.
  std::string err;
  switch (app::ParseOptions(app::kWeb, argc, argv, a.opt, err)) {
    case app::ParseResult::Help:
      web::ShowHelp(err);
      return 0;
    case app::ParseResult::Bad:
      web::Fail("barong: " + eng::Printable(err));
      return 2;
    case app::ParseResult::Run:
      break;
  }
  log.SetLevel(a.opt.logLevel.value_or(eng::LogLevel::Info));
  a.engine = std::make_unique<eng::Engine>();
  content::RegisterScenes(*a.engine);
  // The saves are read before the first frame, so the menus see the player's progress.
  web::MountSaves(kSaves, &Start);
  return 0;
}
