/*
 * Takes a program from its raw arguments to open preferences, and cleans up after it. Prepare
 * comes first and only checks; SetUpLog and OpenPrefs act on the options it stored, and they are
 * where files and folders get created. A temporary preferences folder ties the rest together: once
 * OpenPrefs has made one, stop signals are merely recorded, the run is expected to poll
 * Interrupted, and either the destructor or Die removes the folder. Problems with the request are
 * printed through Fail, whose result 2 is the exit code.
 */
#include "platform/app/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// Big enough for a million commands; /dev/zero as a script stops here instead of never.
constexpr size_t kMaxScriptBytes = 64u << 20;

// The handler does nothing but store the signal's number, since little else is allowed inside one.
// 0 means none has arrived.
volatile std::sig_atomic_t gSignal = 0;
extern "C" void OnStopSignal(int sig) { gSignal = sig; }

// Reads errno as it is now, so it must be called before another library call can change it.
std::string Errno() { return std::strerror(errno); }

// True when the folder exists, or could be made: its nearest existing ancestor is a
// folder we may write.
std::string CheckFolderWritable(const fs::path& dir) {
  // Climbs until something exists: for a/b/c with only a present, it tries c, then b, and judges
  // a. A relative path runs out of parents and ends at the current folder.
  fs::path p = dir.empty() ? fs::path(".") : dir;
  while (true) {
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return "'" + p.string() + "' is not a folder";
      // Making an entry in a folder takes both write and search permission.
      if (::access(p.c_str(), W_OK | X_OK) != 0)
        return "cannot write in '" + p.string() + "' (" + Errno() + ")";
      return {};
    }
    // Only "does not exist" is a reason to climb. A file in the middle of the path or a forbidden
    // folder gives another error and would defeat creating the folder as well.
    if (errno != ENOENT) return "cannot reach '" + p.string() + "' (" + Errno() + ")";
    fs::path up = p.parent_path();
    if (up.empty() || up == p) up = ".";
    // Reached when even "." is missing, for instance because the current folder was deleted;
    // without this the loop would not end.
    if (up == p) return "cannot reach '" + p.string() + "'";
    p = up;
  }
}

// Compares the resolved paths first, which sees through "./a" and symbolic links and also works
// for files that do not exist yet. The second test asks the file system, and so needs both files
// to be there.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a), ea);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b), eb);
  if (!ea && !eb && ca == cb) return true;
  std::error_code e;
  return fs::equivalent(a, b, e) && !e;  // hard links
}

}  // namespace

std::string CheckWritable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "'" + path + "' is a folder";
    if (::access(path.c_str(), W_OK) != 0) return "cannot write '" + path + "' (" + Errno() + ")";
    return {};
  }
  if (errno != ENOENT) return "cannot write '" + path + "' (" + Errno() + ")";
  // A missing file is fine if its folder exists and takes new entries. Unlike the check for the
  // preferences folder, this one does not climb: the parent itself must already be there.
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  struct stat pst;
  if (::stat(parent.c_str(), &pst) != 0 || !S_ISDIR(pst.st_mode))
    return "cannot write '" + path + "': there is no folder '" + parent.string() + "'";
  if (::access(parent.c_str(), W_OK | X_OK) != 0)
    return "cannot write '" + path + "' (" + Errno() + ")";
  return {};
}

bool LoadInputScript(const std::string& path, double dt, std::vector<headless::InputCommand>& out,
                     std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read input file '" + path + "' (" + Errno() + ")";
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "cannot read input file '" + path + "': it is a folder";
    return false;
  }
  std::string text;
  char buf[1 << 16];
  // The size is counted while reading, because a pipe or device does not announce one. The text
  // can pass the limit by less than one buffer before the loop gives up.
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data came; nothing is lost, so it just tries again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read input file '" + path + "' (" + Errno() + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > kMaxScriptBytes) {
      ::close(fd);
      error = "input file '" + path + "' is larger than 64 MiB";
      return false;
    }
  }
  ::close(fd);
  if (!headless::ParseInputScript(text, out, error)) return false;
  // A time past the longest run would overflow the frame counter once divided by dt.
  const double last = static_cast<double>(kMaxFrames) * dt;
  for (const auto& c : out)
    if (c.t > last) {
      char t[128];
      std::snprintf(t, sizeof t, "%g s is beyond the longest run (%lld frames of %g s)", c.t,
                    kMaxFrames, dt);
      error = "input:" + std::to_string(c.line) + ": " + t;
      return false;
    }
  return true;
}

// tempDir_ is set only for a folder OpenPrefs made itself, so one named with --prefs-dir is never
// deleted. The error code keeps a failed removal from throwing out of the destructor.
Startup::~Startup() {
  if (!tempDir_.empty()) {
    std::error_code ec;
    fs::remove_all(tempDir_, ec);
  }
}

int Startup::Fail(const std::string& message) const {
  PrintError(program_, message);
  return 2;
}

std::optional<int> Startup::Prepare(int argc, const char* const* argv) {
  // A file size limit fails a write (and says so) rather than killing the run.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string err;
  switch (ParseOptions(program_, argc, argv, opt_, err)) {
    case ParseResult::Help:
      return 0;
    case ParseResult::Bad:
      return Fail(err);
    case ParseResult::Run:
      break;
  }
  // Has to follow parsing, since the latest time a script may use depends on --dt.
  if (!opt_.inputFile.empty() && !LoadInputScript(opt_.inputFile, scriptDt(), commands_, err))
    return Fail(err);

  // Outputs: each writable, none named twice (nor the same as the script it would clobber).
  const std::pair<const char*, const std::string*> files[] = {{"--input", &opt_.inputFile},
                                                              {"--trace", &opt_.traceFile},
                                                              {"--log", &opt_.logFile},
                                                              {"--dump-scene", &opt_.dumpFile},
                                                              {"--screenshot", &opt_.screenshot}};
  for (size_t i = 0; i < std::size(files); ++i) {
    const std::string& p = *files[i].second;
    if (p.empty()) continue;
    // Entry 0 is the input script, which is read and not written. It stays in the table so that
    // the outputs below are compared with it.
    if (i > 0)
      if (std::string why = CheckWritable(p); !why.empty())
        return Fail(files[i].first + (": " + why));
    // Looking only at earlier entries compares each pair once. With --input run.txt --trace
    // ./run.txt, the trace is refused for naming the script.
    for (size_t j = 0; j < i; ++j)
      if (!files[j].second->empty() && SameFile(p, *files[j].second))
        return Fail("'" + p + "' is named for both " + files[j].first + " and " + files[i].first);
  }
  // The folder may be missing, as long as it could be created. An existing prefs.json must be a
  // regular file open to reading and writing; a missing one passes.
  if (program_ == kSim && !opt_.prefsDir.empty()) {
    // A replay that cannot keep what it saves would not be the run it claims to be.
    if (std::string why = CheckFolderWritable(opt_.prefsDir); !why.empty())
      return Fail("--prefs-dir: " + why);
    const std::string file = (fs::path(opt_.prefsDir) / "prefs.json").string();
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || ::access(file.c_str(), R_OK | W_OK) != 0))
      return Fail("--prefs-dir: '" + file + "' is not a preferences file we can read and write");
  }
  return std::nullopt;
}

// Drops the sinks already there first. With --log, the lines go to the file alone and the level
// defaults to debug, as nobody has to watch them scroll by.
void Startup::SetUpLog() {
  auto& log = eng::GetLog();
  log.ClearSinks();
  if (!opt_.logFile.empty()) {
    // Kept in a member as well, so FinishLog can later ask whether everything was written.
    logFile_ = std::make_shared<eng::FileSink>(opt_.logFile);
    log.AddSink(logFile_);
    log.SetLevel(opt_.logLevel.value_or(eng::LogLevel::Debug));
    return;
  }
  log.AddSink(std::make_shared<eng::StderrSink>());
  // The window says what it is doing; the simulator's standard error is for problems.
  log.SetLevel(
      opt_.logLevel.value_or(program_ == kWindow ? eng::LogLevel::Info : eng::LogLevel::Warning));
}

std::string Startup::FinishLog() {
  if (!logFile_ || logFile_->Finish()) return {};
  return "could not write the log to '" + opt_.logFile + "'";
}

std::optional<int> Startup::OpenPrefs(eng::Prefs& prefs) {
  std::string dir = opt_.prefsDir;
  if (dir.empty() && program_ == kWindow) dir = eng::Prefs::DefaultDir("barong");
  // Also catches a window whose default folder comes back empty: it then plays from a temporary
  // one.
  if (dir.empty()) {
    std::error_code ec;
    // mkdtemp writes the chosen name over the X's, so it needs this modifiable string.
    std::string tmpl = (fs::temp_directory_path(ec) / "barong-sim-XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data()))
      return Fail("cannot make a temporary preferences folder (" + Errno() + ")");
    dir = tempDir_ = tmpl;
    // A run stopped from outside still removes it.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, OnStopSignal);
  }
  // The simulator says what failed once, at the end, as for its other outputs.
  prefs.SetQuiet(program_ == kSim);
  prefs.Open(dir);
  if (prefs.inUse()) {
    if (program_ == kSim)
      return Fail("--prefs-dir: '" + dir +
                  "' is in use by another game (one at a time saves there)");
    LOG_WARN("preferences: ", dir, " is in use by another game: playing without saving");
  }
  // Stored after the check above, so a simulator refused the folder changes nothing in it. They go
  // in as given on the command line, so for a repeated key the last one is set last.
  for (const auto& p : opt_.prefs) {
    if (auto* f = std::get_if<float>(&p.value))
      prefs.SetFloat(p.key, *f);
    else
      prefs.SetInt(p.key, std::get<int>(p.value));
  }
  prefs.Flush();
  return std::nullopt;
}

bool Startup::Interrupted() { return gSignal != 0; }

// Dying of the signal runs no destructors, so the folder has to go here first.
void Startup::Die() {
  const int sig = gSignal ? gSignal : SIGTERM;
  if (!tempDir_.empty()) {
    std::error_code ec;
    fs::remove_all(tempDir_, ec);
    tempDir_.clear();
  }
  // With our handler still in place, raise would only record the signal again. The default action
  // ends the process, and its parent sees which signal did it.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  // Reached only if the raise did not kill, as when the signal is blocked. 128 plus the number is
  // the shells' convention: 130 for SIGINT.
  std::_Exit(128 + sig);
}

}  // namespace app
