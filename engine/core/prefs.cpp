// The preference store on disk: one JSON file, read entry by entry so damage costs
// only what is damaged, and written whole through a temporary file.
#include "engine/core/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace eng {
namespace fs = std::filesystem;

static constexpr const char* kFileName = "prefs.json";
static constexpr const char* kLockName = "prefs.lock";
static constexpr const char* kTempTag = ".tmp-";  // NAME.tmp-PID-N
// Flush writes this number and Open compares it. A file with another number, or none, counts as
// damaged as a whole: it is copied aside and none of its values are read.
static constexpr int kFormat = 1;
// Far more than any player's progress; a bigger file is not ours and is left alone.
static constexpr size_t kMaxFileBytes = 16u << 20;

namespace {

// Open treats the two failures in opposite ways. Missing means there is nothing to lose, so saving
// stays on; Unreadable means something is there that must survive, so saving is turned off.
enum class ReadResult { Ok, Missing, Unreadable };

// Never blocks: a FIFO left where the file should be must not hang the game at start.
ReadResult ReadWhole(const std::string& path, std::string& out, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    why = std::strerror(errno);
    return ReadResult::Unreadable;
  }
  struct stat st;
  ReadResult r = ReadResult::Ok;
  // The type is checked on the open descriptor, not on the path, so the file examined is the very
  // one read below. A folder can be opened read-only, which is why it has to be caught here.
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    r = ReadResult::Unreadable;
  } else if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    r = ReadResult::Unreadable;
  }
  char buf[1 << 14];
  while (r == ReadResult::Ok) {
    // A read may return fewer bytes than asked for, so only 0 ends the loop. The size is tested
    // after each append: exactly 16777216 bytes still pass, one more fails, and the text never
    // grows past the limit by more than one buffer.
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      r = ReadResult::Unreadable;
    } else if (n == 0) {
      break;
    } else if (out.append(buf, static_cast<size_t>(n)).size() > kMaxFileBytes) {
      why = "it is larger than 16 MiB";
      r = ReadResult::Unreadable;
    }
  }
  ::close(fd);
  return r;
}

bool WriteAll(int fd, std::string_view s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t n = ::write(fd, s.data() + off, s.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

// One saved entry: {"t": "f" or "i", "v": a number that fits the type}.
bool ParseEntry(const nlohmann::json& e, Prefs::Value& out, std::string& why) {
  if (!e.is_object() || !e.contains("t") || !e.contains("v") || !e["t"].is_string() ||
      !e["v"].is_number()) {
    why = "not a typed value";
    return false;
  }
  // The type comes from the tag, not from how the number is written: with "f", a plain 3 loads as
  // 3.0f, while with "i", 3.0 is refused.
  const std::string t = e["t"].get<std::string>();
  const nlohmann::json& v = e["v"];
  if (t == "f") {
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      why = "does not fit a float";
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  if (t == "i") {
    // Converted only once known to fit: a float or a huge number as int is undefined.
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
    // needs its own test. 2147483648 is unsigned and above the int maximum, so it fails here. The
    // next test must exclude unsigned values explicitly, because is_number_integer is true for
    // them too.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(hi)) {
      out = static_cast<int>(v.get<uint64_t>());
      return true;
    }
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= lo &&
        v.get<int64_t>() <= hi) {
      out = static_cast<int>(v.get<int64_t>());
      return true;
    }
    why = "does not fit an integer";
    return false;
  }
  why = "unknown type '" + Printable(t, 20) + "'";
  return false;
}

}  // namespace

bool Prefs::KeepCopy(const std::string& text, std::string& why) {
  // O_EXCL: two copies made within one second get two names, never one over the other.
  const std::string base = path_ + ".damaged-" +
                           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count());
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      why = std::strerror(errno);
      return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      if (why.empty()) why = std::strerror(errno);
      ::unlink(name.c_str());
      return false;
    }
    damagedCopy_ = name;
    return true;
  }
  why = "too many damaged copies already";
  return false;
}

Prefs::~Prefs() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

void Prefs::Lock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const std::string name = (fs::path(dir_) / kLockName).string();
  const int fd =
      ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  // A folder we cannot lock (read-only, no locks on its file system) is saved to as
  // before: its flushes say what fails.
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    // Ours alone now: a temporary file left in it is from a run that died mid-write
    // (prefs.json.tmp is the name all runs once shared).
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
      const std::string n = e.path().filename().string();
      if (n.find(kTempTag) != std::string::npos || n == std::string(kFileName) + ".tmp")
        ::unlink(e.path().c_str());
    }
    return;
  }
  inUse_ = errno == EWOULDBLOCK;
  ::close(fd);
}

bool Prefs::Open(const std::string& dir) {
  dir_ = dir;
  path_ = (fs::path(dir) / kFileName).string();
  values_.clear();
  damagedCopy_.clear();
  saveError_.clear();
  setAside_.clear();
  dirty_ = false;
  inUse_ = false;
  Lock();
  // Another process saves here: play on what it saved, and change nothing on disk.
  saving_ = !inUse_;
  std::string text, why;
  switch (ReadWhole(path_, text, why)) {
    case ReadResult::Missing:
      return saving_;  // a new player
    case ReadResult::Unreadable:
      saving_ = false;
      LOG_ERROR("preferences: cannot read ", path_, " (", why,
                "); playing without saving, so it is not overwritten");
      return false;
    case ReadResult::Ok:
      break;
  }
  std::string damage;  // the whole file is unusable
  int badKeys = 0;
  try {
    auto j = nlohmann::json::parse(text);
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat ||
        !j.contains("values") || !j["values"].is_object())
      throw std::runtime_error("not a preferences file");
    for (auto& [k, v] : j["values"].items()) {
      Value value;
      if (ParseEntry(v, value, why)) {
        values_[k] = value;
        continue;
      }
      ++badKeys;
      setAside_.push_back(k);
      const bool known = firstRun_.count(k) != 0;
      LOG_WARN("preferences: '", Printable(k, 60), "' in ", path_, " is damaged (", why, "); ",
               known ? "it starts again from its first-run value" : "it reads as its default");
    }
  } catch (const std::exception& e) {
    damage = e.what();
    values_.clear();
    setAside_.clear();
  }
  // Only the damaged key starts over, so nothing that reads the others as missing
  // resets them too.
  for (const std::string& k : setAside_)
    if (auto it = firstRun_.find(k); it != firstRun_.end()) values_[k] = it->second;
  if (damage.empty() && badKeys == 0) return saving_;
  if (inUse_) return false;  // its owner keeps it aside

  if (!KeepCopy(text, why)) {
    saving_ = false;
    LOG_ERROR("preferences: ", path_, " is damaged and no copy could be kept aside (", why,
              "); playing without saving, so it stays as it is");
    return false;
  }
  if (!damage.empty()) {
    ::unlink(path_.c_str());
    LOG_WARN("preferences: ", path_, " could not be read (", damage, "); kept it aside as ",
             damagedCopy_, " and starting as a new player");
  } else {
    dirty_ = true;  // the next flush saves the keys that survived
    LOG_WARN("preferences: kept a copy of ", path_, " as ", damagedCopy_, "; ", badKeys,
             badKeys == 1 ? " damaged key" : " damaged keys", " set aside");
  }
  return false;
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return def;
}

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}

void Prefs::SetFloat(const std::string& key, float v) {
  if (!std::isfinite(v)) {
    LOG_ERROR("preferences: refused ", v, " for '", key, "': it could not be saved");
    return;
  }
  // Setting an equal value of the same type leaves the store unchanged, so repeated calls cause no
  // disk writes. The type is part of the test: SetFloat(1.0f) over a stored int 1 replaces it,
  // since GetInt must then fall back to its default.
  auto it = values_.find(key);
  if (it != values_.end() && std::holds_alternative<float>(it->second) &&
      std::get<float>(it->second) == v)
    return;
  values_[key] = v;
  dirty_ = true;
}

void Prefs::SetInt(const std::string& key, int v) {
  auto it = values_.find(key);
  if (it != values_.end() && std::holds_alternative<int>(it->second) &&
      std::get<int>(it->second) == v)
    return;
  values_[key] = v;
  dirty_ = true;
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}
void Prefs::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

void Prefs::BeginScratch() {
  // A second call must not take a new snapshot, or changes made during the stretch would become
  // the state that EndScratch restores.
  if (scratch_) return;
  scratch_ = true;
  beforeScratch_ = values_;
  dirtyBeforeScratch_ = dirty_;
}

void Prefs::EndScratch() {
  if (!scratch_) return;
  scratch_ = false;
  values_ = std::move(beforeScratch_);
  beforeScratch_.clear();
  // The old flag returns with the old values: a change still unsaved before the stretch is written
  // by the next flush, and changes made within it cause no write.
  dirty_ = dirtyBeforeScratch_;
}

// Temporary file, sync, rename, sync the folder: a crash at any instant leaves the old
// file or the new one. The temporary file is made here under a name of our own
// (PATH.tmp-PID-N): never a file another process writes, nor one a link planted under
// that name points to.
bool Prefs::WriteAtomically(const std::string& path, std::string_view text, std::string& why) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::string tmp;
  int fd = -1;
  for (int n = 0; n < 100 && fd < 0; ++n) {
    tmp = path + kTempTag + std::to_string(::getpid()) + "-" + std::to_string(n);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = "cannot write " + tmp + ": " + std::strerror(errno);
    return false;
  }
  std::string err;
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) err = std::strerror(errno);
  if (::close(fd) != 0 && err.empty()) err = std::strerror(errno);
  if (err.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) err = std::strerror(errno);
  if (!err.empty()) {
    ::unlink(tmp.c_str());
    why = "cannot save " + path + ": " + err;
    return false;
  }
  // The rename itself lasts only once the folder is on disk.
  int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Prefs::WriteFile(const std::string& name, std::string_view bytes) {
  // Nothing is kept in these stretches, nor beside a file we may not save over.
  if (scratch_ || path_.empty() || !saving_) return false;
  if (name.empty() || name.find('/') != std::string::npos || name == kFileName ||
      name == kLockName || name[0] == '.')
    return false;
  std::string why;
  if (!WriteAtomically((fs::path(dir_) / name).string(), bytes, why)) return Failed(why);
  ++writes_;
  return true;
}

bool Prefs::Flush() {
  if (!dirty_ || scratch_) return true;
  if (!saving_) return false;  // said once, when it was opened
  if (path_.empty()) {         // memory-only store
    dirty_ = false;
    return true;
  }
  nlohmann::json j;
  j["format"] = kFormat;
  j["values"] = nlohmann::json::object();
  for (auto& [k, v] : values_) {
    if (auto* f = std::get_if<float>(&v))
      j["values"][k] = {{"t", "f"}, {"v", *f}};
    else
      j["values"][k] = {{"t", "i"}, {"v", std::get<int>(v)}};
  }
  // A key that is not UTF-8 is saved with U+FFFD in its place rather than throwing.
  std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string why;
  if (!WriteAtomically(path_, text, why)) return Failed(why);
  dirty_ = false;
  saveError_.clear();
  ++writes_;
  return true;
}

bool Prefs::Failed(const std::string& why) {
  // A full disk fails every frame's flush: said once, until a flush gets through.
  if (saveError_.empty() && !quiet_) LOG_ERROR("preferences: ", why);
  if (saveError_.empty()) saveError_ = why;
  return false;
}

std::string Prefs::DefaultDir(const std::string& appName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset, here and for HOME; otherwise the result would be a path
  // relative to the working folder.
  if (xdg && *xdg) return (fs::path(xdg) / appName).string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / appName).string();
  return (fs::temp_directory_path() / appName).string();
}

}  // namespace eng
