// The game in a real window (on an Xvfb of the tests' own): screenshots of every scene
// checked for what a player must see, a clean GL run, the no-display and no-font exits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "autopilot/replay_file.h"
#include "content/workshop/workshop.h"
#include "tests/support/temp_dir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs barong with the arguments; `env` prefixes the command (e.g. "env -u DISPLAY").
Outcome Barong(const std::string& args, const fs::path& dir, const std::string& env = "") {
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  // Under the sanitizers, memory and undefined-behaviour faults still stop the game; leak
  // checking is left to this process, since the GL driver's allocations at exit lie in a
  // module already unloaded and cannot be told apart from ours by name.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS} " + env +
                          " '" BARONG_PATH "' " + args + " --prefs-dir '" +
                          (dir / "prefs").string() + "' >'" + out.string() + "' 2>'" +
                          err.string() + "'";
  const int st = std::system(cmd.c_str());
  Outcome r;
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("runtime error:"), std::string::npos) << r.err;
  return r;
}

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  bool Load(const fs::path& p) {
    int n = 0;
    unsigned char* d = stbi_load(p.c_str(), &w, &h, &n, 4);
    if (!d) return false;
    px.assign(d, d + static_cast<size_t>(w) * h * 4);
    stbi_image_free(d);
    return true;
  }
  // Channel k of pixel (x, y) in 0..1, rows from the top.
  float At(int x, int y, int k) const {
    return px[(static_cast<size_t>(y) * w + x) * 4 + k] / 255.f;
  }
  float Luma(int x, int y) const {
    return 0.3f * At(x, y, 0) + 0.59f * At(x, y, 1) + 0.11f * At(x, y, 2);
  }
  // Share of pixels in a band (fractions of the image) that pass `test(r, g, b)`.
  template <class F>
  double Share(double x0, double x1, double y0, double y1, F test) const {
    long hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++all)
        hit += test(At(x, y, 0), At(x, y, 1), At(x, y, 2)) ? 1 : 0;
    return all ? static_cast<double>(hit) / static_cast<double>(all) : 0;
  }
  // Not blank: the picture varies (standard deviation of luma) and has many colours.
  double LumaSpread() const {
    double s = 0, s2 = 0;
    const double n = static_cast<double>(w) * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double l = Luma(x, y);
        s += l;
        s2 += l * l;
      }
    return std::sqrt(std::max(0.0, s2 / n - (s / n) * (s / n)));
  }
};

// An X server of the tests' own, even when the environment has a display: the tests
// drive the pointer and keys, and a developer's desktop (its size and depth too) is not
// theirs to use.
class Display {
 public:
  static bool Ensure(std::string& why) {
    static Display d;
    why = d.why_;
    return d.ok_;
  }
  ~Display() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  Display() {
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string num;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') num += c;
    close(fds[0]);
    if (num.empty()) {
      why_ = "Xvfb would not start (install xvfb: scripts/setup.sh)";
      return;
    }
    setenv("DISPLAY", (":" + num).c_str(), 1);
    ok_ = true;
  }
  pid_t pid_ = -1;
  bool ok_ = false;
  std::string why_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(Display::Ensure(why)) << why;
    temp_ = std::make_unique<testing_support::TempDir>("barong-window-test");
    dir_ = temp_->path();
  }
  void TearDown() override { temp_.reset(); }
  std::unique_ptr<testing_support::TempDir> temp_;
  fs::path dir_;
};

bool Sky(float r, float, float b) { return b > r + 0.05f && b > 0.45f; }
bool Asphalt(float r, float g, float b) {
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  return hi - lo < 0.08f && hi > 0.18f && hi < 0.6f;
}
bool Red(float r, float g, float b) { return r > 0.45f && g < 0.22f && b < 0.2f; }
bool Gold(float r, float g, float b) { return r > 0.6f && g > 0.38f && b < 0.32f && r > g; }

TEST_F(WindowTest, GameplayShowsSkyRoadHeroAndHud) {
  const std::string shot =
      "--scene 3 --pref tutorial=6 --seed 1 --at-frame 30 --log-level warning --screenshot ";
  const Outcome ui = Barong(shot + "'" + (dir_ / "ui.png").string() + "'", dir_);
  ASSERT_EQ(ui.code, 0) << ui.err;
  const Outcome bare = Barong(shot + "'" + (dir_ / "bare.png").string() + "' --no-ui", dir_);
  ASSERT_EQ(bare.code, 0) << bare.err;
  Image a, b;
  ASSERT_TRUE(a.Load(dir_ / "ui.png"));
  ASSERT_TRUE(b.Load(dir_ / "bare.png"));
  ASSERT_EQ(a.w, 540);
  ASSERT_EQ(a.h, 960);
  ASSERT_EQ(b.w, a.w);
  EXPECT_GT(a.LumaSpread(), 0.08);
  // The world, without the interface over it.
  EXPECT_GT(b.Share(0, 1, 0, 0.06, Sky), 0.3) << "sky colour at the top";
  EXPECT_GT(b.Share(0, 1, 0.55, 0.8, Asphalt), 0.1) << "road in the lower middle";
  EXPECT_GT(b.Share(0.25, 0.75, 0.45, 0.9, Red), 0.01) << "Barong's red near the lower centre";
  EXPECT_GT(b.Share(0.25, 0.75, 0.45, 0.9, Gold), 0.005) << "Barong's gold near the lower centre";
  // The interface: in the top band, sharp light-dark steps where it differs from the
  // bare world are the strokes of a label.
  long strokes = 0, changed = 0;
  for (int y = 0; y < a.h * 12 / 100; ++y)
    for (int x = 0; x + 1 < a.w; ++x) {
      float d = 0;
      for (int k = 0; k < 3; ++k) d += std::fabs(a.At(x, y, k) - b.At(x, y, k));
      if (d < 0.25f) continue;
      ++changed;
      if (std::fabs(a.Luma(x, y) - a.Luma(x + 1, y)) > 0.25f) ++strokes;
    }
  EXPECT_GT(changed, a.w * 4) << "the HUD draws in the top band";
  EXPECT_GT(strokes, 40) << "a label's text in the top band";

  // With --no-world (the bench's measure of the frame without the world) the interface
  // stays and the world is gone.
  const Outcome hud = Barong(shot + "'" + (dir_ / "hud.png").string() + "' --no-world", dir_);
  ASSERT_EQ(hud.code, 0) << hud.err;
  Image h;
  ASSERT_TRUE(h.Load(dir_ / "hud.png"));
  EXPECT_LT(h.Share(0, 1, 0.55, 0.8, Asphalt), 0.01) << "no road";
  EXPECT_LT(h.Share(0.25, 0.75, 0.45, 0.9, Red), 0.001) << "no Barong";
  long hudStrokes = 0;
  for (int y = 0; y < h.h * 12 / 100; ++y)
    for (int x = 0; x + 1 < h.w; ++x)
      if (std::fabs(h.Luma(x, y) - h.Luma(x + 1, y)) > 0.25f) ++hudStrokes;
  EXPECT_GT(hudStrokes, 40) << "the labels still drawn";

  // With --show-fps the frame rate sits at the bottom centre, and only there.
  const Outcome fps = Barong(shot + "'" + (dir_ / "fps.png").string() + "' --show-fps", dir_);
  ASSERT_EQ(fps.code, 0) << fps.err;
  Image f;
  ASSERT_TRUE(f.Load(dir_ / "fps.png"));
  long inside = 0, elsewhere = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      float d = 0;
      for (int k = 0; k < 3; ++k) d += std::fabs(f.At(x, y, k) - a.At(x, y, k));
      if (d < 0.1f) continue;
      (x > a.w * 3 / 8 && x < a.w * 5 / 8 && y > a.h * 10 / 12 ? inside : elsewhere)++;
    }
  EXPECT_GT(inside, 1000) << "the frame-rate label at the bottom centre";
  EXPECT_LT(elsewhere, 50);
}

TEST_F(WindowTest, EverySceneDraws) {
  const Outcome list = Barong("--list-scenes", dir_);
  ASSERT_EQ(list.code, 0) << list.err;
  std::istringstream in(list.out);
  int scene, count = 0;
  while (in >> scene) {
    if (scene == content::workshop::kWorkshopScene) continue;  // not one of the game's scenes
    ++count;
    const fs::path png = dir_ / ("scene" + std::to_string(scene) + ".png");
    const Outcome r = Barong("--scene " + std::to_string(scene) +
                                 " --seed 1 --at-frame 30 --log-level warning --screenshot '" +
                                 png.string() + "'",
                             dir_);
    ASSERT_EQ(r.code, 0) << "scene " << scene << ": " << r.err;
    Image img;
    ASSERT_TRUE(img.Load(png)) << "scene " << scene;
    EXPECT_GT(img.LumaSpread(), 0.05) << "scene " << scene << " is blank";
  }
  EXPECT_GE(count, 1);
}

// 600 frames of play with a GL error check after each: none, and a clean exit.
TEST_F(WindowTest, PlaysSixHundredFramesWithoutGlErrors) {
  std::ofstream(dir_ / "play.txt") << "0.3 click BtnPlayGame\n2 key A\n3 key W\n4 key D\n5 key S\n";
  const Outcome r = Barong(
      "--scene 3 --pref tutorial=6 --seed 1 --check-gl --dt 0.016666667 --bench-frames 600 --input "
      "'" +
          (dir_ / "play.txt").string() + "'",
      dir_);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("GL errors: 0 in 600 frames"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("GL error 0x"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\"medianMs\""), std::string::npos) << r.out;
}

// The game started in the background, driven by real X input (xdotool injects events
// as a device would), watched through its debug log.
class LiveGame {
 public:
  LiveGame(const fs::path& dir, const std::string& args) : err_(dir / "live.txt") {
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS} exec '" BARONG_PATH "' " +
        args + " --prefs-dir '" + (dir / "prefs").string() +
        "' --log-level debug --mute >/dev/null 2>'" + err_.string() + "'";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~LiveGame() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string Log() const { return Slurp(err_); }
  // Polls until pred(log) holds; false after `seconds`.
  template <class P>
  bool WaitFor(P pred, double seconds = 20) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (pred(Log())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitForLine(const std::string& line, double seconds = 20) const {
    return WaitFor(
        [&](const std::string& log) { return log.find(line + "\n") != std::string::npos; },
        seconds);
  }
  // The lane the hero stood in on the last frame logged.
  static std::string Lane(const std::string& log) {
    size_t best = std::string::npos;
    std::string lane;
    for (const char* l : {"Left", "Middle", "Right"}) {
      const size_t at = log.rfind(std::string("[debug] ") + l + "\n");
      if (at != std::string::npos && (best == std::string::npos || at > best)) {
        best = at;
        lane = l;
      }
    }
    return lane;
  }
  bool WaitForLane(const std::string& lane) const {
    return WaitFor([&](const std::string& log) { return Lane(log) == lane; }, 10);
  }
  // xdotool on the game's window; coordinates in window pixels, y down.
  bool X(const std::string& actions) {
    if (window_.empty()) {
      const fs::path id = err_.parent_path() / "window.txt";
      const std::string find = "xdotool search --sync --pid " + std::to_string(pid_) +
                               " 2>/dev/null | head -1 >'" + id.string() + "'";
      if (std::system(find.c_str()) != 0) return false;
      std::istringstream in(Slurp(id));
      in >> window_;
      if (window_.empty()) return false;
    }
    std::string cmd = "xdotool " + actions;
    for (size_t at; (at = cmd.find("@W")) != std::string::npos;) cmd.replace(at, 2, window_);
    return std::system(cmd.c_str()) == 0;
  }
  // Through the keyboard device (XTEST), to the window given the focus first.
  bool Key(const std::string& key) { return X("windowfocus --sync @W key " + key); }
  bool Tap(int x, int y) {
    return X("mousemove --window @W " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }
  // Exit code once the game has ended by itself, or -1 after `seconds`.
  int WaitExit(double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  fs::path err_;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string window_;
};

// From the main menu to the run by mouse taps; a mouse drag changes lane, the arrow keys
// steer, Escape pauses, and the pause menu's exit ends the game cleanly.
TEST_F(WindowTest, RealMouseAndKeysFromTheMenuThroughTheRun) {
  // A player who has seen the story and finished the tutorial.
  LiveGame game(dir_,
                "--seed 1 --pref story=1i --pref tutorial=6 --pref gong=0 --pref masterVolume=1"
                " --pref musicVolume=1 --pref sfxVolume=1");
  ASSERT_TRUE(game.WaitForLine("[debug] 1")) << "no main menu:\n" << game.Log();
  ASSERT_TRUE(game.Tap(270, 500)) << "the menu's play button";
  ASSERT_TRUE(game.WaitForLine("[debug] GAMESTATE: Start")) << game.Log().substr(0, 2000);
  ASSERT_TRUE(game.Tap(270, 700)) << "tap to play";
  ASSERT_TRUE(game.WaitForLine("[debug] GAMESTATE: Play"));
  ASSERT_TRUE(game.WaitForLane("Middle"));

  ASSERT_TRUE(
      game.X("mousemove --window @W 320 600 mousedown 1 sleep 0.05"
             " mousemove --window @W 260 600 sleep 0.05 mousemove --window @W 180 600"
             " sleep 0.05 mouseup 1 sleep 0.2"));  // a hand lifts before it presses a key
  EXPECT_TRUE(game.WaitForLane("Left")) << "a drag to the left";
  // The hero holds still for a second when he runs into something: a key pressed then is
  // lost, as a player's would be, and pressed again.
  auto steer = [&](const char* key, const char* lane) {
    for (int i = 0; i < 3; ++i) {
      if (!game.Key(key)) return false;
      if (game.WaitFor([&](const std::string& log) { return LiveGame::Lane(log) == lane; }, 1.5))
        return true;
    }
    return false;
  };
  EXPECT_TRUE(steer("Right", "Middle")) << "the right arrow";
  EXPECT_TRUE(steer("Right", "Right"));
  EXPECT_TRUE(steer("Left", "Middle")) << "the left arrow";

  // Escape pauses a run in play; during the second's stun of a hit it waits, so a player
  // would press it again.
  bool paused = false;
  for (int i = 0; i < 3 && !paused; ++i) {
    ASSERT_TRUE(game.Key("Escape"));
    paused = game.WaitForLine("[debug] GAMESTATE: Pause", 1.5);
  }
  EXPECT_TRUE(paused) << "Escape pauses";
  ASSERT_TRUE(game.Tap(270, 718)) << "the pause menu's exit";
  EXPECT_EQ(game.WaitExit(), 0);

  // The run the window kept, with its own frame times and the real mouse and keys, plays
  // in the simulator to the summary it ended with.
  const fs::path kept = dir_ / "prefs" / "last-run.replay";
  replay::Replay r;
  std::string why;
  ASSERT_TRUE(replay::ReadFile(kept.string(), r, why)) << why;
  EXPECT_FALSE(r.ticks.empty()) << "the window's frames are free-running";
  EXPECT_EQ(nlohmann::json::parse(r.summary)["state"], "Pause") << "left from the pause menu";
  const std::string sim = "'" BARONG_SIM_PATH "' --replay '" + kept.string() + "' >'" +
                          (dir_ / "sim.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(sim.c_str()), 0) << Slurp(dir_ / "sim.txt");
  const std::string log = game.Log();
  if (HasFailure()) {
    // The log with repeated lines counted and the state only where it changes, so the
    // per-frame lines read as a story.
    std::string story, last;
    int run = 0;
    std::istringstream in(log);
    auto flush = [&] {
      if (run) story += std::to_string(run) + " x " + last + "\n";
    };
    std::string state;
    for (std::string l; std::getline(in, l);) {
      if (l.find("gong index") != std::string::npos) continue;
      if (l.rfind("[debug] GAMESTATE", 0) == 0) {
        if (l == state) continue;
        state = l;
      }
      if (l == last) {
        ++run;
        continue;
      }
      flush();
      last = l;
      run = 1;
    }
    flush();
    ADD_FAILURE() << story.substr(story.size() > 8000 ? story.size() - 8000 : 0);
  }
  EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("runtime error:"), std::string::npos);
}

// Without --seed every launch draws its street from the system's entropy and says which,
// so the run can be played again; with it, that street.
TEST_F(WindowTest, EachLaunchHasItsOwnSeedUnlessOneIsGiven) {
  auto seedOf = [&](const std::string& extra) {
    const Outcome r = Barong("--scene 3 --pref tutorial=6 --log-level info --at-frame 2 " + extra +
                                 " --screenshot '" + (dir_ / "s.png").string() + "'",
                             dir_);
    EXPECT_EQ(r.code, 0) << r.err;
    const size_t at = r.err.find("seed: ");
    EXPECT_NE(at, std::string::npos) << r.err;
    return at == std::string::npos ? std::string() : r.err.substr(at, r.err.find('\n', at) - at);
  };
  const std::string a = seedOf(""), b = seedOf("");
  EXPECT_NE(a, b) << "two launches, one street";
  EXPECT_EQ(seedOf("--seed 42"), "seed: 42");
}

// A run kept by the simulator plays in the window as it was, under its badge, with the
// frame times the replay holds.
TEST_F(WindowTest, ASimulatorReplayPlaysInTheWindowUnderItsBadge) {
  std::ofstream(dir_ / "in.txt") << "1 click BtnPlayGame\n2 swipe left\n3 swipe up\n";
  const std::string sim = "'" BARONG_SIM_PATH
                          "' --scene 3 --pref tutorial=6 --pref story=1i"
                          " --seconds 6 --prefs-dir '" +
                          (dir_ / "sim").string() + "' --input '" + (dir_ / "in.txt").string() +
                          "' >/dev/null";
  ASSERT_EQ(std::system(sim.c_str()), 0);
  const Outcome r = Barong("--replay '" + (dir_ / "sim" / "last-run.replay").string() +
                               "' --mute --screenshot '" + (dir_ / "replay.png").string() +
                               "' --at-frame 300 --bench-frames 380",
                           dir_);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("replay: 360 frames played as recorded"), std::string::npos) << r.err;
  Image shot;
  ASSERT_TRUE(shot.Load(dir_ / "replay.png"));
  // The badge's red at the left, a fifth of the way down.
  EXPECT_GT(shot.Share(0.03, 0.18, 0.21, 0.24, Red), 0.5);
}

TEST_F(WindowTest, CommandLineFaultsAndMissingDisplay) {
  // No display: said in one line, and no --pref value was written before finding out.
  const fs::path prefs = dir_ / "prefs";
  const Outcome noDisplay =
      Barong("--scene 3 --pref tutorial=3", dir_, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(noDisplay.code, 3);
  EXPECT_NE(noDisplay.err.find("display"), std::string::npos) << noDisplay.err;
  EXPECT_EQ(std::count(noDisplay.err.begin(), noDisplay.err.end(), '\n'), 1) << noDisplay.err;
  EXPECT_FALSE(fs::exists(prefs)) << "preferences written without a window";

  fs::create_directory(dir_ / "folder");
  const std::string shot = (dir_ / "shot.png").string();
  const struct {
    std::string args, says;
  } bad[] = {
      {"--scene 99", "not in the scene table"},
      {"--screenshot x.png", "--at-frame"},
      {"--pref tutorial", "KEY=VALUE"},
      {"--frobnicate", "unknown option"},
      {"--size 540x960junk", "--size: '540x960junk' is not WxH"},
      {"--scene 4294967299", "--scene: '4294967299' is not a whole number"},
      {"--input '" + (dir_ / "folder").string() + "'", "it is a folder"},
      {"--pref \"$(printf '\\377=1')\"", "is not plain UTF-8 text"},
      {"--screenshot '" + (dir_ / "nowhere" / "x.png").string() + "' --at-frame 5",
       "there is no folder"},
      {"--screenshot '" + shot + "' --at-frame 20 --frames 10", "beyond the run's 10 frames"},
      {"--dt 0", "--dt: '0' is not a number above 0"}};
  for (const auto& c : bad) {
    const Outcome r = Barong(c.args + " --pref tutorial=3", dir_);  // in dir_/prefs
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err.rfind("barong: ", 0), 0u) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_FALSE(fs::exists(shot)) << c.args;
    EXPECT_FALSE(fs::exists(prefs)) << c.args;
  }
}

// The hero's region of the screen while running, sliding and dead: the poses differ, and
// the slide draws him lower. (Where each part reaches is checked from the simulator's
// scene dump, in the end-to-end tests.)
TEST_F(WindowTest, HeroPosesDifferOnScreen) {
  std::ofstream(dir_ / "run.txt") << "0.3 click BtnPlayGame\n";
  std::ofstream(dir_ / "slide.txt") << "0.3 click BtnPlayGame\n1.0 key S\n";
  struct Shot {
    const char* name;
    const char* input;
    const char* frames;
  } shots[] = {{"run", "run.txt", "--dt 0.016666667 --at-frame 60"},
               {"slide", "slide.txt", "--dt 0.016666667 --at-frame 82"},
               // Standing still in the middle lane, the hits take every life well
               // within 30 s; the death's last pose holds.
               {"dead", "run.txt", "--dt 0.05 --at-frame 600"}};
  Image img[3];
  for (int i = 0; i < 3; ++i) {
    const fs::path png = dir_ / (std::string(shots[i].name) + ".png");
    const Outcome r =
        Barong("--scene 3 --pref tutorial=6 --seed 1 --no-ui --log-level warning " +
                   std::string(shots[i].frames) + " --input '" + (dir_ / shots[i].input).string() +
                   "' --screenshot '" + png.string() + "'",
               dir_);
    ASSERT_EQ(r.code, 0) << shots[i].name << ": " << r.err;
    ASSERT_TRUE(img[i].Load(png)) << shots[i].name;
  }
  // The hero's region: the lower middle of the screen.
  const int x0 = img[0].w * 30 / 100, x1 = img[0].w * 70 / 100;
  const int y0 = img[0].h * 42 / 100, y1 = img[0].h * 85 / 100;
  auto changed = [&](const Image& a, const Image& b) {
    long n = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        float d = 0;
        for (int k = 0; k < 3; ++k) d += std::fabs(a.At(x, y, k) - b.At(x, y, k));
        n += d > 0.3f ? 1 : 0;
      }
    return static_cast<double>(n) / static_cast<double>(all);
  };
  EXPECT_GT(changed(img[0], img[1]), 0.08) << "sliding looks like running";
  EXPECT_GT(changed(img[0], img[2]), 0.08) << "dead looks like running";
  EXPECT_GT(changed(img[1], img[2]), 0.08) << "dead looks like sliding";
  // The highest of his red in the middle band, from below the barricades further up
  // (the coins and the pickup's sparks ahead of him are gold): lower while sliding.
  auto top = [&](const Image& a) {
    for (int y = a.h * 50 / 100; y < y1; ++y)
      for (int x = a.w * 40 / 100; x < a.w * 60 / 100; ++x)
        if (Red(a.At(x, y, 0), a.At(x, y, 1), a.At(x, y, 2))) return y;
    return y1;
  };
  EXPECT_GT(top(img[1]), top(img[0]) + img[0].h / 40)
      << "the slide does not draw him lower: top row " << top(img[1]) << " against " << top(img[0]);
}

// A font that cannot be used: with nothing else to fall back to, one line and code 3
// (never a crash or a hang); with the system's fonts behind it, the game plays.
TEST_F(WindowTest, AnUnusableFontFallsBackOrStopsWithOneLine) {
  const std::string conf = (dir_ / "fonts.conf").string();
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";  // no fonts
  std::ofstream(dir_ / "one.ttf") << "x";
  std::ofstream(dir_ / "text.ttf") << "Not a font at all, just a line of text.\n";
  {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(dir_ / "cut.ttf", std::ios::binary) << head;
  }
  ASSERT_EQ(mkfifo((dir_ / "fifo.ttf").c_str(), 0644), 0);
  fs::create_directory(dir_ / "folder.ttf");
  const struct {
    std::string font;
    const char* says;
  } cases[] = {{(dir_ / "one.ttf").string(), "too short"},
               {(dir_ / "cut.ttf").string(), "past the end"},
               {(dir_ / "text.ttf").string(), "not a TrueType font"},
               {(dir_ / "fifo.ttf").string(), "not a regular file"},
               {(dir_ / "folder.ttf").string(), "a folder"},
               {"/dev/zero", "not a regular file"}};
  for (const auto& c : cases) {
    const Outcome r =
        Barong("--scene 1 --frames 5", dir_,
               "timeout 60 env BARONG_FONT='" + c.font + "' FONTCONFIG_FILE='" + conf + "'");
    EXPECT_EQ(r.code, 3) << c.font << ": " << r.err;
    EXPECT_EQ(r.err.rfind("barong: no usable font", 0), 0u) << c.font << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.font << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.font << ": " << r.err;
  }
  const Outcome fallback =
      Barong("--scene 1 --frames 5 --log-level warning", dir_,
             "timeout 60 env BARONG_FONT='" + (dir_ / "one.ttf").string() + "'");
  EXPECT_EQ(fallback.code, 0) << fallback.err;
  EXPECT_NE(fallback.err.find("cannot be used: it is too short"), std::string::npos)
      << fallback.err;
}

}  // namespace
