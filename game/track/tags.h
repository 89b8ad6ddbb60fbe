#pragma once
#include "engine/physics/physics.h"

namespace game {

// Whether the object of a touched volume carries the tag.
inline bool IsTagged(const eng::Ref<eng::Collider>& other, const char* tag) {
  eng::Object* o = other ? other->gameObject().get() : nullptr;
  return o && o->tag == tag;
}

}  // namespace game
