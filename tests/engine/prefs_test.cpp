#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "engine/core/prefs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world.h"

using eng::Prefs;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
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
    p.Open(d.path());
    p.SetFloat("story", 0.f);
    p.SetInt("count", 7);
    p.SetFloat("tutorial", 6.f);
    ASSERT_TRUE(p.Flush());
  }
  Prefs p;
  EXPECT_TRUE(p.Open(d.path()));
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
  p.Open(d.path());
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
                           "{\"format\":\"1\",\"values\":{}}"}) {
    {
      std::ofstream out(fs::path(d.path()) / "prefs.json");
      out << junk;
    }
    Prefs p;
    EXPECT_FALSE(p.Open(d.path()));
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
      p.Open(d.path());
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
    ASSERT_TRUE(check.Open(d.path())) << "round " << round;
    if (check.HasKey("counter")) {
      EXPECT_EQ(check.GetFloat("other"), check.GetFloat("counter") * 2.f);
    }
    // The killed run's temporary file is gone once the folder is ours.
    for (const auto& e : fs::directory_iterator(d.path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

// Two games on one folder: the first saves, the second plays on what it read without
// saving, and the folder is free again once the first has gone.
TEST(Prefs, OneProcessAtATimeSavesToAFolder) {
  TempDir d;
  auto first = std::make_unique<Prefs>();
  EXPECT_TRUE(first->Open(d.path()));
  first->SetFloat("gong", 2.f);
  ASSERT_TRUE(first->Flush());
  {
    Prefs second;
    EXPECT_FALSE(second.Open(d.path()));
    EXPECT_TRUE(second.inUse());
    EXPECT_FALSE(second.saving());
    EXPECT_EQ(second.GetFloat("gong"), 2.f);  // it plays on what was saved
    second.SetFloat("gong", 5.f);
    EXPECT_FALSE(second.Flush());
  }
  first.reset();
  Prefs third;
  EXPECT_TRUE(third.Open(d.path()));
  EXPECT_TRUE(third.saving());
  EXPECT_EQ(third.GetFloat("gong"), 2.f);
}

// Processes racing for one folder, over many rounds: every save either happens or is not
// tried (the folder was taken), and the file always parses and holds one process's whole
// write. (They shared one temporary file, truncated on open: renames failed, changes
// were lost, and a longer write's tail could be left after a shorter one.)
TEST(Prefs, RacingProcessesLeaveOneWholeWrite) {
  constexpr int kSteps = 6;
  for (const int procs : {2, 8}) {
    TempDir d;
    const int rounds = procs == 2 ? 40 : 15;
    for (int round = 0; round < rounds; ++round) {
      // All start at once: they wait for the parent to close the pipe.
      int go[2];
      ASSERT_EQ(pipe(go), 0);
      std::vector<pid_t> kids;
      for (int id = 1; id <= procs; ++id) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          close(go[1]);
          char c;
          while (read(go[0], &c, 1) > 0) {
          }
          Prefs p;
          p.Open(d.path());
          // Writes of different lengths, so a tail left over from a longer one shows.
          p.DeleteAll();
          for (int k = 0; k < 10 * id; ++k) p.SetInt("k" + std::to_string(k), id);
          p.SetInt("writer", id);
          bool saved = true;
          for (int i = 0; i < kSteps; ++i) {
            p.SetInt("step", i);
            saved = p.Flush() && saved;
          }
          // 0 saved, 1 played without saving (another held the folder), 2 a save failed.
          _exit(saved ? 0 : p.inUse() ? 1 : 2);
        }
        kids.push_back(pid);
      }
      close(go[0]);
      close(go[1]);
      for (const pid_t k : kids) {
        int status = 0;
        waitpid(k, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2)
            << procs << " processes, round " << round << ": a save failed";
      }
      Prefs check;
      ASSERT_TRUE(check.Open(d.path())) << procs << " processes, round " << round;
      const int id = check.GetInt("writer");
      ASSERT_GE(id, 1) << procs << " processes, round " << round;
      int keys = 0;
      for (const auto& [k, v] : check.values())
        if (k[0] == 'k') {
          ++keys;
          EXPECT_EQ(std::get<int>(v), id) << k << ", round " << round;
        }
      EXPECT_EQ(keys, 10 * id) << procs << " processes, round " << round;
      EXPECT_EQ(check.GetInt("step"), kSteps - 1) << procs << " processes, round " << round;
    }
  }
}

// A link planted under a temporary name the store may pick (or the one fixed name it
// used to have) is never written through, and the save still happens.
TEST(Prefs, ALinkedTemporaryNameIsNeverWrittenThrough) {
  TempDir d;
  const std::string victim = d.path() + "/victim.txt";
  WriteFile(victim, "not the store's");
  std::vector<std::string> links;
  {
    Prefs p;
    p.Open(d.path());
    const std::string base = p.path() + ".tmp";
    links.push_back(base);
    for (int n = 0; n < 5; ++n)
      links.push_back(base + "-" + std::to_string(getpid()) + "-" + std::to_string(n));
    for (const std::string& l : links) fs::create_symlink(victim, l);
    p.SetFloat("gong", 3.f);
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(Slurp(victim), "not the store's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p.path())));
  }
  Prefs again;
  EXPECT_TRUE(again.Open(d.path()));
  EXPECT_EQ(again.GetFloat("gong"), 3.f);
  EXPECT_EQ(Slurp(victim), "not the store's");
}

namespace {
std::string Entry(const char* type, const std::string& value) {
  return std::string("{\"t\":\"") + type + "\",\"v\":" + value + "}";
}
std::string PrefsFile(const std::string& gong) {
  return "{\"format\":1,\"values\":{\"story\":" + Entry("i", "1") +
         ",\"tutorial\":" + Entry("f", "6") + ",\"gong\":" + gong + "}}";
}
}  // namespace

// A value that does not fit its type costs that key only: the rest of the player's
// progress survives, a copy of the file is kept, and nothing is converted out of range.
TEST(Prefs, ADamagedEntryCostsOnlyItsOwnKey) {
  TempDir d;
  const std::string bad[] = {Entry("f", "3.5e38"),
                             Entry("f", "1e39"),
                             Entry("f", "-1e300"),
                             Entry("i", "3e9"),
                             Entry("i", "3000000000"),
                             Entry("i", "-3000000000"),
                             Entry("i", "1e20"),
                             Entry("i", "2.5"),
                             Entry("q", "1"),
                             Entry("f", "\"2\""),
                             "{\"t\":1,\"v\":2}",
                             "5",
                             "null",
                             "{\"v\":2}"};
  for (const std::string& gong : bad) {
    const std::string text = PrefsFile(gong);
    WriteFile(d.path() + "/prefs.json", text);
    std::string copy;
    {
      Prefs p;
      EXPECT_FALSE(p.Open(d.path())) << gong;
      EXPECT_TRUE(p.saving());
      EXPECT_FALSE(p.HasKey("gong")) << gong;
      EXPECT_EQ(p.setAside(), std::vector<std::string>{"gong"}) << gong;
      EXPECT_EQ(p.GetInt("story"), 1) << gong;
      EXPECT_EQ(p.GetFloat("tutorial"), 6.f) << gong;
      ASSERT_FALSE(p.damagedCopy().empty()) << gong;
      copy = p.damagedCopy();
      EXPECT_EQ(Slurp(copy), text) << gong;
      ASSERT_TRUE(p.Flush());
    }
    Prefs again;
    EXPECT_TRUE(again.Open(d.path())) << gong;
    EXPECT_EQ(again.GetInt("story"), 1) << gong;
    fs::remove(copy);
  }
  // With a first-run value the damaged key starts again from it at once, and is saved so.
  WriteFile(d.path() + "/prefs.json", PrefsFile(Entry("f", "1e39")));
  {
    Prefs p;
    p.SetFirstRunValue("gong", 0.f);
    EXPECT_FALSE(p.Open(d.path()));
    EXPECT_TRUE(p.HasKey("gong"));
    EXPECT_EQ(p.GetFloat("gong"), 0.f);
    EXPECT_EQ(p.GetInt("story"), 1);
    ASSERT_TRUE(p.Flush());
    fs::remove(p.damagedCopy());
  }
  {
    Prefs again;
    EXPECT_TRUE(again.Open(d.path()));
    EXPECT_EQ(again.GetFloat("gong"), 0.f);
  }
  // The edges of each type are values like any other.
  WriteFile(d.path() + "/prefs.json",
            PrefsFile(Entry("f", "3.4e38")) + "\n");  // just under the largest float
  Prefs edge;
  EXPECT_TRUE(edge.Open(d.path()));
  EXPECT_EQ(edge.GetFloat("gong"), 3.4e38f);
}

TEST(Prefs, AValueThatIsNotFiniteNeverEntersTheStore) {
  TempDir d;
  {
    Prefs p;
    p.Open(d.path());
    p.SetFloat("gong", 3.f);
    p.SetFloat("gong", std::numeric_limits<float>::infinity());
    p.SetFloat("story", std::numeric_limits<float>::quiet_NaN());
    p.SetFloat("tutorial", -std::numeric_limits<float>::infinity());
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(p.GetFloat("gong"), 3.f);
    EXPECT_FALSE(p.HasKey("story"));
  }
  Prefs p;
  EXPECT_TRUE(p.Open(d.path()));  // before: saved as null, and the whole file set aside
  EXPECT_EQ(p.GetFloat("gong"), 3.f);
  EXPECT_TRUE(p.damagedCopy().empty());
}

// Something that is not a readable file where the preferences should be: the game never
// saves over it and never blocks on it (a FIFO without a writer hung the start before).
TEST(Prefs, AFileThatCannotBeReadIsNeverOverwritten) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    bool (*still)(const std::string& path);
  } cases[] = {
      {"a folder", [](const std::string& f) { fs::create_directory(f); },
       [](const std::string& f) { return fs::is_directory(f); }},
      {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
       [](const std::string& f) { return fs::is_fifo(f); }},
      {"a file over 16 MiB",
       [](const std::string& f) { WriteFile(f, std::string((16u << 20) + 1, ' ')); },
       [](const std::string& f) { return fs::file_size(f) == (16u << 20) + 1; }},
  };
  for (const auto& c : cases) {
    TempDir d;
    const std::string file = d.path() + "/prefs.json";
    c.make(file);
    Prefs p;
    EXPECT_FALSE(p.Open(d.path())) << c.what;
    EXPECT_FALSE(p.saving()) << c.what;
    p.SetFloat("gong", 2.f);
    EXPECT_FALSE(p.Flush()) << c.what;
    EXPECT_EQ(p.GetFloat("gong"), 2.f) << c.what;  // the run goes on in memory
    EXPECT_TRUE(c.still(file)) << c.what;
    EXPECT_TRUE(p.damagedCopy().empty()) << c.what;
  }
}

TEST(Prefs, DamagedCopiesWithinOneSecondKeepSeparateNames) {
  TempDir d;
  std::vector<std::string> copies;
  for (const char* junk : {"first junk", "second junk", "third junk"}) {
    WriteFile(d.path() + "/prefs.json", junk);
    Prefs p;
    p.Open(d.path());
    ASSERT_FALSE(p.damagedCopy().empty());
    copies.push_back(p.damagedCopy());
  }
  EXPECT_EQ(Slurp(copies[0]), "first junk");
  EXPECT_EQ(Slurp(copies[1]), "second junk");
  EXPECT_EQ(Slurp(copies[2]), "third junk");
}

namespace {
// Runs `body` in a child that cannot override file permissions (as nobody when the tests
// run as root, as CI does), so "permission denied" really is denied. Returns its exit code.
int AsUnprivileged(const std::string& dir, int (*body)(const std::string&)) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(body(dir));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Prefs, PermissionDeniedLeavesTheFileAndSaysWhatFailed) {
  TempDir d;
  const std::string file = d.path() + "/prefs.json";
  using P = fs::perms;
  // Unreadable: never saved over.
  WriteFile(file, PrefsFile(Entry("f", "4")));
  fs::permissions(d.path(), P::all);
  fs::permissions(file, P::owner_write);
  EXPECT_EQ(AsUnprivileged(d.path(),
                           [](const std::string& dir) {
                             Prefs p;
                             const bool opened = p.Open(dir);
                             p.SetFloat("gong", 9.f);
                             return !opened && !p.saving() && !p.Flush() ? 0 : 1;
                           }),
            0);
  fs::permissions(file, P::owner_all);
  EXPECT_EQ(Slurp(file), PrefsFile(Entry("f", "4")));

  // Damaged, in a folder nobody may write: no copy can be kept, the log says so instead
  // of "kept aside", and the file stays as it is.
  WriteFile(file, "junk");
  fs::permissions(file, P::all);
  fs::permissions(d.path(), P::owner_all | P::others_read | P::others_exec);
  EXPECT_EQ(AsUnprivileged(d.path(),
                           [](const std::string& dir) {
                             auto log = std::make_shared<eng::MemorySink>();
                             eng::GetLog().AddSink(log);
                             Prefs p;
                             const bool opened = p.Open(dir);
                             p.SetFloat("gong", 9.f);
                             p.Flush();
                             if (opened || p.saving() || !p.damagedCopy().empty()) return 1;
                             auto says = [&](const char* text) {
                               for (const auto& l : log->lines())
                                 if (l.text.find(text) != std::string::npos) return true;
                               return false;
                             };
                             if (says("kept it aside")) return 2;
                             return says("no copy could be kept aside") ? 0 : 3;
                           }),
            0);
  EXPECT_EQ(Slurp(file), "junk");
}
