#pragma once
#include "engine/core/engine.h"

namespace content {

// The hero (tagged "Player") and the gameplay camera following it.
eng::ObjectRef BuildHero();
eng::ObjectRef BuildCamera(eng::ObjectRef hero);

}  // namespace content
