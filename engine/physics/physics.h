#pragma once
// Volumes, a character controller, trigger contacts and overlap queries.
// Contract used by the game; the physics owner may add to it, not change it.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// Base of every volume. centre and size are in the object's local space, scaled by
// its transform.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
  ENG_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
  ENG_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
};

// Axis along y.
class CapsuleCollider : public Collider {
  ENG_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.f;
};

// Marks an object that moves by code and takes part in contacts as a moving body.
class Rigidbody : public Component {
  ENG_COMPONENT(Rigidbody)
 public:
  bool isKinematic = true;
};

// A capsule moved by Move(); a moving body for trigger contacts.
class CharacterController : public Collider {
  ENG_COMPONENT(CharacterController)
 public:
  float radius = 0.5f;
  float height = 2.f;
  float skinWidth = 0.01f;
  // Moves by delta, resolving against solid volumes; returns the CollisionFlags.
  int Move(Vec3 delta);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }

 private:
  bool grounded_ = false;
  int flags_ = 0;
};

class Physics : public Service {
 public:
  static Physics& Get();  // the service of the current engine (added on first use)
  // Every collider (triggers included) on a layer in mask whose volume overlaps the
  // sphere; sees objects placed or moved earlier in the same frame.
  std::vector<Ref<Collider>> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = 0xffffffffu);
  bool CheckSphere(Vec3 centre, float radius, uint32_t layerMask = 0xffffffffu);
};

}  // namespace eng
