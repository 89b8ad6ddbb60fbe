// Any bytes as a replay file: as they come, and with their checksum made to match so
// the reader's body sees them. It must never crash or hang, and whatever it accepts must
// write back to bytes it reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "autopilot/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  replay::Replay r;
  std::string why;
  for (const std::string& b : {bytes, replay::Resealed(bytes)}) {
    if (!replay::Decode(b, r, why)) continue;
    const std::string again = replay::Encode(r);
    replay::Replay back;
    if (!replay::Decode(again, back, why)) std::abort();  // we wrote what we cannot read
    if (replay::Encode(back) != again) std::abort();
  }
  return 0;
}
