#pragma once
// The demon and what he throws, as the streamer copies him in at the end of the road.
#include "engine/core/engine.h"

namespace content::boss {

// Tag "Enemy", standing 40 ahead in the middle lane, facing away from the hero (he
// throws along minus his forward vector).
eng::ObjectRef BuildCelulukTemplate();

}  // namespace content::boss
