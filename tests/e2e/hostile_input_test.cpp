// Command lines, scripts and saved files as a hostile or careless user would write them:
// one clear line and exit 2 with nothing run or written, or a run that keeps what it can.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "engine/core/prefs.h"
#include "tests/e2e/sim_support.h"

namespace fs = std::filesystem;
using e2e::RunSim;
using e2e::SimDir;

namespace {

// Gives just the names directly inside dir, so a file written into a subfolder goes unseen and
// needs its own check. The set makes two listings comparable whatever order the file system
// returns them in.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

}  // namespace

TEST(HostileInput, BadCommandLinesRunNothingAndWriteNothing) {
  SimDir d;
  fs::create_directory(d.File("folder"));
  d.Write("plain", "x");
  d.Write("script", "1 key A\n");
  d.Write("late.txt", "1e300 key A\n");
  d.Write("ctrl.txt", std::string("1 key A\n2 key\x1b[2J A\n"));
  const std::string folder = d.File("folder"), plain = d.File("plain");
  // The numbers sit where a careless conversion would let them through. 4294967299 is 2^32 + 3 and
  // would wrap to scene 3 in 32 bits, 1e-50 rounds to 0 as a float, and 1e39 and 3000000000 exceed
  // the float and 32-bit int ranges. The quotes and the printf are resolved by the shell, so the
  // simulator receives a real leading space and a real 0xff byte.
  const struct {
    std::string args, says;
  } cases[] = {
      {"--scene 4294967299", "--scene: '4294967299' is not a whole number"},
      {"--seed +5", "--seed: '+5' is not a whole number"},
      {"--seed ' 5'", "--seed: ' 5' is not a whole number"},
      {"--frames 10junk", "--frames: '10junk' is not a whole number"},
      {"--dt 0x1p-4", "--dt: '0x1p-4' is not a number"},
      {"--dt 1e-50", "--dt: '1e-50' is 0 as a float"},
      {"--seconds 0.001", "--seconds 0.001 gives no frame"},
      {"--seconds 1e12", "is more than 10000000 frames"},
      {"--dt 1e-7", "a run of 600 s at --dt 1e-07 is more than"},
      {"--frames 1 --frames 2", "--frames is given more than once"},
      {"--prefs-dir --autoplay", "--prefs-dir needs a value"},
      {"--pref gong=1e39", "--pref gong: '1e39' does not fit a float"},
      {"--pref story=3000000000i", "--pref story: '3000000000i' does not fit an integer"},
      {"--pref \"$(printf '\\377=1')\"", "--pref: the key '\\xff' is not plain UTF-8 text"},
      {"stray", "unexpected argument 'stray'"},
      {"--input " + folder, "it is a folder"},
      {"--input " + d.File("late.txt"), "input:1: 1e+300 s is beyond the longest run"},
      {"--input " + d.File("ctrl.txt"), "input:2: control byte 0x1b in the line"},
      {"--trace " + folder, "--trace: '" + folder + "' is a folder"},
      {"--dump-scene " + d.File("nowhere/x.json"), "there is no folder"},
      {"--log " + d.File("a.txt") + " --dump-scene " + d.File("./a.txt"), "named for both"},
      {"--input " + d.File("script") + " --trace " + d.File("script"), "named for both"},
      {"--prefs-dir " + plain + "/sub", "--prefs-dir: cannot reach"},
      {"--prefs-dir " + folder + " --pref x=1 --prefs-dir " + folder, "given more than once"},
  };
  // Taken after the fixtures and before the first run, so it holds neither out.txt nor err.txt.
  const auto before = Listing(d.path());
  for (const auto& c : cases) {
    // Every output a run could write is asked for, unless the case names its own.
    std::string outputs;
    // An option the case already names is left out here, since giving it twice is an error of its
    // own and would hide the message being tested.
    for (const char* o : {"--trace", "--dump-scene", "--log"})
      if (c.args.find(o) == std::string::npos)
        outputs += std::string(" ") + o + " " + d.File(std::string("out") + o);
    const std::string prefs = c.args.find("--prefs-dir") == std::string::npos
                                  ? " --prefs-dir " + d.File("prefs")
                                  : std::string();
    // withTrace is false because --trace is already among the arguments. The extra --pref gives
    // the run something to save, so a prefs folder would show up if it got that far.
    auto r = RunSim(c.args + outputs + prefs + " --pref tutorial=3", d, false);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    // rfind with position 0 matches only at the start of the text.
    EXPECT_EQ(r.err.rfind("barong-sim: ", 0), 0u) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    // The message may describe the escape byte from ctrl.txt, but must not send it raw to the
    // terminal.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
    auto after = Listing(d.path());
    // The shell redirections in RunSim create these two files on each run, even when the simulator
    // refuses to start.
    after.erase("out.txt");
    after.erase("err.txt");
    EXPECT_EQ(after, before) << c.args << " wrote files";
    // Cases that pass this folder as an output or prefs path could write inside it, which the
    // comparison of names above would miss.
    EXPECT_TRUE(fs::is_empty(folder)) << c.args;
  }
}

// A full disk is a failed run, not a quiet success: every output and the saves, each with
// one line; and a folder another game saves to is refused before anything runs.
TEST(HostileInput, ExitCodesOfFailedOutputsAndSaves) {
  SimDir d;
  eng::Prefs holder;  // another game, saving to this folder
  holder.Open(d.File("held"));
  holder.SetFloat("gong", 2.f);
  ASSERT_TRUE(holder.Flush());
  const std::string held = e2e::ReadFile(d.File("held/prefs.json"));
  const std::string sim = std::string(BARONG_SIM_PATH) + " --scene 3 --frames 3 ";
  const struct {
    const char* what;
    std::string cmd;  // run by bash, with pipefail
    int code;
    const char* says;
  } cases[] = {
      {"a clean run", sim + ">/dev/null", 0, ""},
      {"the trace", sim + "--trace /dev/full >/dev/null", 1, "could not write the trace"},
      {"the scene dump", sim + "--dump-scene /dev/full >/dev/null", 1, "could not write the scene"},
      {"the summary", sim + ">/dev/full", 1, "could not write the summary"},
      {"the log", sim + "--log /dev/full >/dev/null", 1, "could not write the log"},
      // No file may grow past 0 bytes, as on a full disk (a write fails rather than
      // raising the signal); its messages go out by a pipe.
      {"the saves on a full disk",
       "(trap \"\" XFSZ; ulimit -f 0; exec " + sim + "--pref tutorial=6 --prefs-dir " +
           d.File("full") + " 2>&1 >/dev/null) | cat >&2",
       1, "could not save the preferences"},
      {"a folder another game saves to", sim + "--prefs-dir " + d.File("held") + " >/dev/null", 2,
       "is in use by another game"},
  };
  for (const auto& c : cases) {
    const std::string cmd =
        "bash -c 'set -o pipefail; " + c.cmd + "' 2>'" + d.File("err.txt") + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.what;
    const std::string err = e2e::ReadFile(d.File("err.txt"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.code ? 1 : 0) << c.what << ": " << err;
    if (c.code) {
      EXPECT_EQ(err.rfind("barong-sim: ", 0), 0u) << c.what << ": " << err;
    }
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
  }
  EXPECT_EQ(e2e::ReadFile(d.File("held/prefs.json")), held) << "the other game's save";
}

// Stopped from outside, the simulator still removes the preferences folder it made.
TEST(HostileInput, TheTemporaryPrefsFolderGoesOnEveryStopSignal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SimDir d;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // No --prefs-dir is given, so the simulator makes a temporary folder. Pointing TMPDIR at d
      // puts it where the parent can watch it.
      setenv("TMPDIR", d.path().c_str(), 1);
      freopen("/dev/null", "w", stdout);
      // At 60 frames a second this is 6 million frames, under the limit of 10000000 but long
      // enough to be still running when the signal comes.
      execl(BARONG_SIM_PATH, BARONG_SIM_PATH, "--scene", "3", "--pref", "tutorial=6", "--seconds",
            "100000", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit ends the child without running the exit handlers and
      // buffer flushes inherited from the test process.
      _exit(127);
    }
    // Wait for the run to have made its folder and saved into it.
    bool made = false;
    // Polls for at least 5 s in all, and stops as soon as the file appears.
    for (int i = 0; i < 500 && !made; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (const auto& e : fs::directory_iterator(d.path()))
        made = made || fs::exists(e.path() / "prefs.json");
    }
    ASSERT_TRUE(made) << "signal " << sig;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, sig);
    int status = 0;
    // Waiting for the child to end also makes sure its clean-up is over before the folder is
    // checked.
    waitpid(pid, &status, 0);
    // The process has to die of the signal itself. Cleaning up and then returning an ordinary exit
    // code would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
    EXPECT_TRUE(fs::is_empty(d.path())) << "signal " << sig << " left the folder";
  }
}

// Each kind of damage to a saved file: the game still starts, the keys that can be read
// survive, and a copy of the file is kept for the player.
TEST(HostileInput, DamagedPrefsFilesKeepWhatCanBeRead) {
  const std::string tutorial = R"("tutorial":{"t":"f","v":6})";
  const std::string story = R"("story":{"t":"i","v":1})";
  auto file = [&](const std::string& gong) {
    return R"({"format":1,"values":{)" + tutorial + "," + story + R"(,"gong":)" + gong + "}}";
  };
  const struct {
    const char* kind;
    std::string text;
    bool keysSurvive;
  } cases[] = {
      {"cut short", file(R"({"t":"f","v":3})").substr(0, 40), false},
      {"not JSON", "\x01\x02 garbage", false},
      {"another format", R"({"format":2,"values":{}})", false},
      {"a float too big", file(R"({"t":"f","v":3.5e38})"), true},
      {"an int too big", file(R"({"t":"i","v":3000000000})"), true},
      {"an int written as a float", file(R"({"t":"i","v":1e20})"), true},
      {"an unknown type", file(R"({"t":"q","v":2})"), true},
      {"not a typed value", file("[1,2]"), true},
  };
  for (const auto& c : cases) {
    SimDir d;
    fs::create_directory(d.File("prefs"));
    d.Write("prefs/prefs.json", c.text);
    auto r = RunSim("--scene 3 --frames 1 --log-level error --prefs-dir " + d.File("prefs"), d);
    ASSERT_EQ(r.exitCode, 0) << c.kind << ": " << r.err;
    ASSERT_EQ(r.trace.size(), 1u) << c.kind;
    if (c.keysSurvive) {
      EXPECT_EQ(r.trace[0]["tutorial"], 6.0) << c.kind;
      EXPECT_EQ(r.trace[0]["story"], 1) << c.kind;
      EXPECT_EQ(r.trace[0]["gong"], 0.0) << c.kind << ": the damaged key starts again";
    } else {
      // Lost with the file: the gameplay scene starts the player on the tutorial again.
      EXPECT_EQ(r.trace[0]["tutorial"], 0.0) << c.kind;
      EXPECT_TRUE(r.trace[0]["story"].is_null()) << c.kind;
      EXPECT_TRUE(r.trace[0]["gong"].is_null()) << c.kind;
    }
    int copies = 0;
    for (const auto& e : fs::directory_iterator(d.File("prefs")))
      if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
        ++copies;
        EXPECT_EQ(e2e::ReadFile(e.path().string()), c.text) << c.kind;
      }
    EXPECT_EQ(copies, 1) << c.kind;
  }
  // Something that is not a file we can read: the simulator refuses before it runs and
  // leaves it as it is.
  SimDir d;
  fs::create_directories(d.File("prefs/prefs.json"));
  auto r = RunSim("--scene 3 --frames 1 --prefs-dir " + d.File("prefs"), d, false);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("is not a preferences file we can read and write"), std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_directory(d.File("prefs/prefs.json")));
}

// One damaged value costs only itself: through the menu's first-run rule (one missing key
// resets all six) the story, the tutorial and the gong pieces are kept.
TEST(HostileInput, ADamagedVolumeKeepsTheRestOfTheProgress) {
  SimDir d;
  fs::create_directory(d.File("prefs"));
  d.Write("prefs/prefs.json", R"({"format":1,"values":{"story":{"t":"i","v":1},)"
                              R"("tutorial":{"t":"f","v":6},"gong":{"t":"f","v":4},)"
                              R"("masterVolume":{"t":"f","v":"loud"},)"
                              R"("musicVolume":{"t":"f","v":0.5},"sfxVolume":{"t":"f","v":1}}})");
  // The splash, then the main menu and its first-run rule.
  auto r = RunSim("--seconds 4 --log-level error --prefs-dir " + d.File("prefs"), d);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.trace.back()["scene"], 1);
  EXPECT_EQ(r.trace.back()["story"], 1);
  EXPECT_EQ(r.trace.back()["tutorial"], 6.0);
  EXPECT_EQ(r.trace.back()["gong"], 4.0);
  const auto saved = nlohmann::json::parse(e2e::ReadFile(d.File("prefs/prefs.json")))["values"];
  EXPECT_EQ(saved["masterVolume"]["v"], 1.0) << "the damaged volume at full, as on a first run";
  EXPECT_EQ(saved["musicVolume"]["v"], 0.5);
  EXPECT_EQ(saved["gong"]["v"], 4.0);
}
