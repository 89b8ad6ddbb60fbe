#pragma once
#include "engine/core/engine.h"

namespace content {

// The streamer with its chunk, obstacle, pickup, villager, tutorial-ground and boss
// templates; the Magnet and Invicibility objects. Returns the streamer's object.
eng::ObjectRef BuildTrack();

}  // namespace content
