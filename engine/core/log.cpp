// The log and its sinks: standard error, a file, memory for tests.
#include "engine/core/log.h"

#include <algorithm>

namespace eng {

// Passes each line whose level is enabled to the sinks in the order they were added. Levels grow
// with detail, so at Info a Debug line is dropped before the lock is taken. One mutex guards the
// sink list and the writes, so lines from several threads reach a sink one at a time.
const char* LogLevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Error:
      return "error";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Info:
      return "info";
    case LogLevel::Debug:
      return "debug";
  }
  return "?";
}

bool ParseLogLevel(std::string_view s, LogLevel& out) {
  // Matches the exact lower-case names; out keeps its value when none fits.
  for (LogLevel l : {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug}) {
    if (s == LogLevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

void StderrSink::Write(LogLevel level, std::string_view line) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
               line.data());
}

FileSink::FileSink(const std::string& path) : f_(std::fopen(path.c_str(), "w")) {}
FileSink::~FileSink() {
  if (f_) std::fclose(f_);
}
void FileSink::Write(LogLevel level, std::string_view line) {
  if (!f_) return;
  std::fprintf(f_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
}

// ferror stays set after an earlier failed write, which a later flush that succeeds would hide.
bool FileSink::Finish() { return f_ && std::fflush(f_) == 0 && !std::ferror(f_); }

void MemorySink::Write(LogLevel level, std::string_view line) {
  lines_.push_back({level, std::string(line)});
}
size_t MemorySink::Count(std::string_view text) const {
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

void Log::AddSink(std::shared_ptr<LogSink> s) {
  std::lock_guard lock(mu_);
  sinks_.push_back(std::move(s));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& s) {
  std::lock_guard lock(mu_);
  std::erase(sinks_, s);
}
void Log::ClearSinks() {
  std::lock_guard lock(mu_);
  sinks_.clear();
}
void Log::Write(LogLevel level, std::string_view line) {
  if (!Enabled(level)) return;
  std::lock_guard lock(mu_);
  // Runs under the lock, so a sink must not log from its own Write.
  for (auto& s : sinks_) s->Write(level, line);
}

Log& GetLog() {
  static Log log;
  return log;
}

std::string FormatFloat(double v) {
  char buf[64];
  // 0.1f widened to double is about 0.1000000015, and seven digits bring it back to 0.1.
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

}  // namespace eng
