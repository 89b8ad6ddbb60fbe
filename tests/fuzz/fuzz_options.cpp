// Any words as a command line (NUL separates them) for both programs: parsed, never a
// crash, an uncaught exception or a run that passes the checks with a bad value.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"prog"};
  std::string w;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(w);
      w.clear();
    } else {
      w += static_cast<char>(data[i]);
    }
  }
  words.push_back(w);
  std::vector<const char*> argv;
  for (const auto& s : words) argv.push_back(s.c_str());
  for (app::Program p : {app::kSim, app::kWindow}) {
    app::Options o;
    std::string err;
    const auto r = app::ParseOptions(p, static_cast<int>(argv.size()), argv.data(), o, err);
    if (r == app::ParseResult::Bad && err.empty()) __builtin_trap();
    if (r != app::ParseResult::Run) continue;
    if (o.dt && !(*o.dt > 0 && *o.dt <= 1 && static_cast<float>(*o.dt) > 0)) __builtin_trap();
    if (o.frames && (*o.frames < 1 || *o.frames > app::kMaxFrames)) __builtin_trap();
    if (o.scene && *o.scene < 0) __builtin_trap();
    for (const auto& pa : o.prefs)
      if (const float* f = std::get_if<float>(&pa.value); f && !std::isfinite(*f)) __builtin_trap();
  }
  return 0;
}
