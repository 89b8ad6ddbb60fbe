#pragma once
#include "platform/app/options.h"

namespace app {

// Puts the simulated ad network, set up from the --ad-* options and the run's seed,
// behind the current engine's ads. On the frame clock it answers in step with the
// frames (every run alike); otherwise on the wall clock, as a real network would.
void InstallAdNetwork(const Options& o, bool frameClock);

}  // namespace app
