#pragma once
#include "engine/core/engine.h"

namespace content {

// The in-game interface canvas (tag "Canvas") with the UIManager; streamer is the
// object carrying the track streamer.
eng::ObjectRef BuildHud(eng::ObjectRef streamer);

}  // namespace content
