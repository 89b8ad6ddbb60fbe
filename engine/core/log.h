#pragma once
// The runtime's log: levels, sinks, and nothing formatted for a line nobody keeps.
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The numbers matter: Log::Enabled compares them, so a new level must be placed by severity, with
// lower meaning more severe.
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };
const char* LogLevelName(LogLevel l);
bool ParseLogLevel(std::string_view s, LogLevel& out);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

class StderrSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};

class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool ok() const { return f_ != nullptr; }
  void Write(LogLevel level, std::string_view line) override;
  // Pushes out what is buffered; false when any line so far could not be written.
  bool Finish();

 private:
  // Owned by the sink and closed in its destructor. Null when the file could not be opened, in
  // which case Write drops its lines.
  std::FILE* f_ = nullptr;
};

// Keeps every line; tests read it back.
class MemorySink : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override;
  const std::vector<Line>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  size_t Count(std::string_view text) const;
  // True only if some whole line equals text; a part of a line does not match.
  bool Contains(std::string_view text) const { return Count(text) > 0; }

 private:
  std::vector<Line> lines_;
};

class Log {
 public:
  void SetLevel(LogLevel l) { level_.store(l, std::memory_order_relaxed); }
  LogLevel level() const { return level_.load(std::memory_order_relaxed); }
  // Asked from the background workers too (meshes and sounds made off the main thread).
  bool Enabled(LogLevel l) const { return static_cast<int>(l) <= static_cast<int>(level()); }
  void AddSink(std::shared_ptr<LogSink> s);
  void RemoveSink(const std::shared_ptr<LogSink>& s);
  void ClearSinks();
  void Write(LogLevel level, std::string_view line);

 private:
  std::atomic<LogLevel> level_{LogLevel::Info};
  std::vector<std::shared_ptr<LogSink>> sinks_;
  std::mutex mu_;
};

Log& GetLog();

// Floats in the general format with at most seven significant digits ("6", "0.25").
std::string FormatFloat(double v);

namespace detail {
inline void Append(std::string& out, std::string_view s) { out += s; }
// Needed for string literals: without it a pointer would convert to bool in preference to
// string_view, and the text would come out as "True".
inline void Append(std::string& out, const char* s) { out += s; }
inline void Append(std::string& out, const std::string& s) { out += s; }
inline void Append(std::string& out, char c) { out += c; }
inline void Append(std::string& out, bool b) { out += b ? "True" : "False"; }
inline void Append(std::string& out, float v) { out += FormatFloat(v); }
inline void Append(std::string& out, double v) { out += FormatFloat(v); }
// Takes the remaining integer types; bool and char have exact overloads, which win over a
// template. A uint8_t lands here and prints as a number, not as a character.
template <class T>
requires std::is_integral_v<T>
void Append(std::string& out, T v) { out += std::to_string(v); }
}  // namespace detail

// The fold appends from left to right: Concat("hp ", 3, ' ', true) gives "hp 3 True".
template <class... A>
std::string Concat(const A&... a) {
  std::string s;
  (detail::Append(s, a), ...);
  return s;
}

}  // namespace eng

// The arguments are not evaluated at all when the level is filtered out.
#define ENG_LOG(LEVEL, ...)                                                      \
  do {                                                                           \
    if (::eng::GetLog().Enabled(::eng::LogLevel::LEVEL))                         \
      ::eng::GetLog().Write(::eng::LogLevel::LEVEL, ::eng::Concat(__VA_ARGS__)); \
  } while (0)
#define LOG_DEBUG(...) ENG_LOG(Debug, __VA_ARGS__)
#define LOG_INFO(...) ENG_LOG(Info, __VA_ARGS__)
#define LOG_WARN(...) ENG_LOG(Warning, __VA_ARGS__)
#define LOG_ERROR(...) ENG_LOG(Error, __VA_ARGS__)
