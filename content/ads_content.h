#pragma once
#include "engine/core/engine.h"

namespace content {

// The advertising object (request configuration and the rewarded continue), made the
// first time a scene asks for it and kept from then on: one for the whole process.
eng::ObjectRef EnsureAds();
// A controller made again (after a replay's stand-in): the scene's show button goes to it.
void RebindShowButton();

}  // namespace content
