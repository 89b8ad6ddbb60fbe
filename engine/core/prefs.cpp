#include "engine/core/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

static constexpr const char* kFileName = "prefs.json";
static constexpr int kFormat = 1;

bool Prefs::Open(const std::string& dir) {
  dir_ = dir;
  path_ = (fs::path(dir) / kFileName).string();
  values_.clear();
  dirty_ = false;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return true;  // a new player
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  try {
    auto j = nlohmann::json::parse(ss.str());
    if (!j.is_object() || j.value("format", 0) != kFormat || !j.contains("values") ||
        !j["values"].is_object())
      throw std::runtime_error("not a preferences file");
    std::map<std::string, Value> loaded;
    for (auto& [k, v] : j["values"].items()) {
      if (!v.is_object() || !v.contains("t") || !v.contains("v") || !v["v"].is_number())
        throw std::runtime_error("bad entry " + k);
      std::string t = v["t"].get<std::string>();
      if (t == "f")
        loaded[k] = v["v"].get<float>();
      else if (t == "i")
        loaded[k] = v["v"].get<int>();
      else
        throw std::runtime_error("bad type for " + k);
    }
    values_ = std::move(loaded);
    return true;
  } catch (const std::exception& e) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    damagedCopy_ = path_ + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path_, damagedCopy_, ec);
    LOG_WARN("preferences: ", path_, " could not be read (", e.what(), "); kept it as ",
             damagedCopy_, " and starting as a new player");
    return false;
  }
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

static bool WriteAll(int fd, const std::string& s) {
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

bool Prefs::Flush() {
  if (!dirty_) return true;
  if (path_.empty()) {  // memory-only store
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
  std::string text = j.dump(1) + "\n";
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LOG_ERROR("preferences: cannot write ", tmp, ": ", std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    LOG_ERROR("preferences: cannot save ", path_, ": ", std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  ++writes_;
  return true;
}

std::string Prefs::DefaultDir(const std::string& appName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / appName).string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / appName).string();
  return (fs::temp_directory_path() / appName).string();
}

}  // namespace eng
