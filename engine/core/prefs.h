#pragma once
// The preference store: typed float and integer values by key, flushed atomically
// (temporary file of its own, sync, rename, folder sync) so a crash leaves the old or
// the new file, never a broken one. One process at a time saves to a folder (a lock
// file in it); another plays on what it read without saving. A file that cannot be
// parsed is kept aside and the store starts empty; a damaged entry costs only its own
// key, which takes its first-run value (a copy of the file is kept); a file that exists
// but cannot be read is left alone and the store does not save over it.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Prefs {
 public:
  using Value = std::variant<float, int>;

  Prefs() = default;  // in memory only until Open()
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // Uses DIR/prefs.json (and DIR/prefs.lock), making DIR if need be. Returns false if
  // the file was damaged (a copy kept aside), could not be read, or another process
  // saves to DIR (then saving() is false, and inUse() says why).
  bool Open(const std::string& dir);
  // False when flushing would overwrite a file we could not read or keep aside, or
  // another process holds the folder.
  bool saving() const { return saving_; }
  bool inUse() const { return inUse_; }
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }

  // The value a key starts from when its saved entry is damaged (kept across Open).
  // A damaged key without one reads as missing.
  void SetFirstRunValue(const std::string& key, Value v) { firstRun_[key] = v; }
  // Keys whose saved entries were damaged at the last Open.
  const std::vector<std::string>& setAside() const { return setAside_; }

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  // The wrong type reads as the default, as does a missing key.
  float GetFloat(const std::string& key, float def = 0.f) const;
  int GetInt(const std::string& key, int def = 0) const;
  // A value that is not finite is refused (logged): it could not be saved.
  void SetFloat(const std::string& key, float v);
  void SetInt(const std::string& key, int v);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes only when something changed since the last flush. Returns false on an I/O
  // failure (the values stay in memory and the next flush tries again). The first
  // failure after a success is logged, unless quiet; saveError() keeps it until a flush
  // succeeds.
  bool Flush();
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  const std::string& saveError() const { return saveError_; }

  // A file of the program's own beside the preferences (NAME, no folders), written the
  // same safe way as a flush. Refused in a scratch stretch and by a memory-only store.
  bool WriteFile(const std::string& name, std::string_view bytes);

  // A stretch whose changes are thrown away (the menu's demonstration run): nothing is
  // written from BeginScratch on, and EndScratch puts every value back as it was.
  void BeginScratch();
  void EndScratch();
  bool scratch() const { return scratch_; }

  bool dirty() const { return dirty_; }
  int flushWrites() const { return writes_; }  // files written, for tests and figures
  const std::string& damagedCopy() const { return damagedCopy_; }

  static std::string DefaultDir(const std::string& appName);  // per-user data folder

  const std::map<std::string, Value>& values() const { return values_; }

 private:
  bool WriteAtomically(const std::string& path, std::string_view text, std::string& why);
  bool KeepCopy(const std::string& text, std::string& why);
  void Lock();
  bool Failed(const std::string& why);

  std::string dir_, path_, damagedCopy_, saveError_;
  std::map<std::string, Value> values_, firstRun_;
  std::vector<std::string> setAside_;
  int lockFd_ = -1;
  bool dirty_ = false;
  bool saving_ = true, inUse_ = false, quiet_ = false;
  bool scratch_ = false, dirtyBeforeScratch_ = false;
  std::map<std::string, Value> beforeScratch_;
  int writes_ = 0;
};

}  // namespace eng
