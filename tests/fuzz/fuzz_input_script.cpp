// A script as anyone could write it: parsed, then played into an engine for a few frames
// at a frame time taken from the input. Nothing may crash, hang or overflow.
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "platform/headless/input_script.h"
#include "platform/headless/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const double dts[] = {1.0 / 60.0, 1e-30, 0.25, 1.0};
  const double dt = dts[data[0] % 4];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<headless::InputCommand> cmds;
  std::string err;
  if (!headless::ParseInputScript(text, cmds, err)) {
    if (err.rfind("input:", 0) != 0) __builtin_trap();  // every refusal names its line
    return 0;
  }
  static eng::Engine* engine = [] {
    auto* e = new eng::Engine();
    e->input.SetScreenSize({540, 960});
    return e;
  }();
  headless::ScriptPlayer player(std::move(cmds), dt, "fuzz");
  for (long long frame = 1; frame <= 8; ++frame) {
    player.Deliver(*engine, frame);
    engine->Tick(static_cast<float>(dt));
  }
  return 0;
}
