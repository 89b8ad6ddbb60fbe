#pragma once
// The preference store: typed float and integer values by key, flushed atomically
// (temporary file, sync, rename) so a crash leaves the old or the new file, never a
// broken one. A file that cannot be parsed is kept aside and the store starts empty; a
// damaged entry costs only its own key (a copy of the file is kept); a file that exists
// but cannot be read is left alone and the store does not save over it.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Prefs {
 public:
  Prefs() = default;  // in memory only until Open()
  // Uses DIR/prefs.json; creates DIR on the first flush. Returns false if the file was
  // damaged (a copy kept aside) or could not be read (then saving() is false).
  bool Open(const std::string& dir);
  // False when flushing would overwrite a file we could not read or keep aside.
  bool saving() const { return saving_; }
  const std::string& path() const { return path_; }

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
  // failure (logged; the values stay in memory and the next flush tries again).
  bool Flush();

  // A file of the program's own beside the preferences (NAME, no folders), written the
  // same safe way as a flush. Refused in a scratch stretch and by a memory-only store.
  bool WriteFile(const std::string& name, std::string_view bytes);
  const std::string& dir() const { return dir_; }

  // A stretch whose changes are thrown away (the menu's demonstration run): nothing is
  // written from BeginScratch on, and EndScratch puts every value back as it was.
  void BeginScratch();
  void EndScratch();
  bool scratch() const { return scratch_; }

  bool dirty() const { return dirty_; }
  int flushWrites() const { return writes_; }  // files written, for tests and figures
  const std::string& damagedCopy() const { return damagedCopy_; }

  static std::string DefaultDir(const std::string& appName);  // per-user data folder

  using Value = std::variant<float, int>;
  const std::map<std::string, Value>& values() const { return values_; }

 private:
  bool WriteAtomically(const std::string& path, std::string_view text, std::string& why);
  bool KeepCopy(const std::string& text, std::string& why);

  std::string dir_, path_, damagedCopy_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool saving_ = true;
  bool scratch_ = false, dirtyBeforeScratch_ = false;
  std::map<std::string, Value> beforeScratch_;
  int writes_ = 0;
};

}  // namespace eng
