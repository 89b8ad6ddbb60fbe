#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/prefs.h"
#include "tests/support/world.h"

using eng::Prefs;
namespace fs = std::filesystem;

namespace {
struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/barong-prefs-XXXXXX";
    path = mkdtemp(t);
  }
  ~TempDir() { fs::remove_all(path); }
};
std::string Slurp(const std::string& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(Prefs, TypedValuesSurviveAReopenAndTheWrongTypeReadsZero) {
  TempDir d;
  {
    Prefs p;
    p.Open(d.path);
    p.SetFloat("story", 0.f);
    p.SetInt("count", 7);
    p.SetFloat("tutorial", 6.f);
    ASSERT_TRUE(p.Flush());
  }
  Prefs p;
  EXPECT_TRUE(p.Open(d.path));
  EXPECT_TRUE(p.HasKey("story"));
  EXPECT_FALSE(p.HasKey("gong"));
  EXPECT_EQ(p.GetInt("story"), 0);  // stored as a float
  EXPECT_EQ(p.GetFloat("count"), 0.f);
  EXPECT_EQ(p.GetInt("count"), 7);
  EXPECT_EQ(p.GetFloat("tutorial"), 6.f);
  EXPECT_EQ(p.GetFloat("missing"), 0.f);
  p.SetFloat("story", 1.f);
  p.SetInt("story", 1);  // the same key in its other form
  EXPECT_EQ(p.GetInt("story"), 1);
  EXPECT_EQ(p.GetFloat("story"), 0.f);
}

TEST(Prefs, FlushWithNothingChangedDoesNoIO) {
  TempDir d;
  Prefs p;
  p.Open(d.path);
  EXPECT_TRUE(p.Flush());
  EXPECT_EQ(p.flushWrites(), 0);
  EXPECT_FALSE(fs::exists(p.path()));
  p.SetFloat("a", 1);
  p.Flush();
  auto stamp = fs::last_write_time(p.path());
  p.SetFloat("a", 1);  // same value
  p.Flush();
  p.Flush();
  EXPECT_EQ(p.flushWrites(), 1);
  EXPECT_EQ(fs::last_write_time(p.path()), stamp);
}

TEST(Prefs, DamagedFileIsKeptAsideAndTheStoreReadsAsANewPlayer) {
  TempDir d;
  for (const char* junk : {"{\"format\":1,\"values\":{\"gong\":", "\x01\x02garbage", "[]",
                           "{\"format\":1,\"values\":{\"gong\":{\"t\":\"q\",\"v\":1}}}"}) {
    {
      std::ofstream out(fs::path(d.path) / "prefs.json");
      out << junk;
    }
    Prefs p;
    EXPECT_FALSE(p.Open(d.path));
    EXPECT_FALSE(p.HasKey("gong"));
    ASSERT_FALSE(p.damagedCopy().empty());
    EXPECT_EQ(Slurp(p.damagedCopy()), junk);  // the player's data is not thrown away
    EXPECT_FALSE(fs::exists(p.path()));
    fs::remove(p.damagedCopy());
  }
}

// A child flushes in a tight loop and is killed at a random moment; the file must
// always hold a whole old or new version.
TEST(Prefs, KilledDuringFlushesNeverLeavesAnUnreadableFile) {
  TempDir d;
  std::mt19937 rng(1234);
  for (int round = 0; round < 25; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Prefs p;
      p.Open(d.path);
      for (int i = 0;; ++i) {
        p.SetFloat("counter", static_cast<float>(i));
        p.SetFloat("other", static_cast<float>(i) * 2.f);
        p.Flush();
      }
    }
    usleep(std::uniform_int_distribution<int>(200, 20000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    Prefs check;
    ASSERT_TRUE(check.Open(d.path)) << "round " << round;
    if (check.HasKey("counter")) {
      EXPECT_EQ(check.GetFloat("other"), check.GetFloat("counter") * 2.f);
    }
  }
}
