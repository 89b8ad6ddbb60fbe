// Any bytes as the saved preferences: open, save, open again. The store must never
// crash, and what it kept the first time must read back the same after a save.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    eng::GetLog().ClearSinks();  // the damaged-file warnings would flood the output
    char t[] = "/tmp/barong-fuzz-prefs-XXXXXX";
    return std::string(mkdtemp(t));
  }();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const std::string file = dir + "/prefs.json";
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  auto kept = [&] {
    // Closed before it is read again: a store holds its folder's lock while open.
    eng::Prefs first;
    first.Open(dir);
    if (!first.saving()) return std::decay_t<decltype(first.values())>{};
    first.SetInt("fuzz-marker", 1);  // always something to save
    if (!first.Flush()) __builtin_trap();
    return first.values();
  }();
  if (kept.empty()) return 0;
  eng::Prefs second;
  if (!second.Open(dir)) __builtin_trap();  // what we saved is never "damaged"
  if (second.values() != kept) __builtin_trap();
  return 0;
}
