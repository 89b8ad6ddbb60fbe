#pragma once
// Volumes, a character controller, trigger contacts and overlap queries.
// Contract used by the game; the physics owner may add to it, not change it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

enum CollisionFlags : int {
  CollisionNone = 0,
  CollisionSides = 1,
  CollisionAbove = 2,
  CollisionBelow = 4
};

// A world-space box around a volume.
struct Bounds {
  Vec3 min{};
  Vec3 max{};
};

// Base of every volume. centre and size are in the object's local space, scaled by
// its transform.
//
// Placement: the centre goes through the object's full transform; sizes are scaled by
// lossyScale (spheres by its largest component, capsules' radius by the larger of x
// and z, their height by y). Boxes keep their rotation; a capsule's axis is the
// object's local y, except the character controller's, which always stands upright.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The volume's world box, computed from the transforms as they are now.
  Bounds bounds() const;

  // Set-up values travel with a template copy; the physics' bookkeeping does not.
  Collider(const Collider& o)
      : Component(o), isTrigger(o.isTrigger), center(o.center), shape_(o.shape_) {}

 protected:
  enum class Shape : uint8_t { Box, Sphere, Capsule, Controller };
  explicit Collider(Shape s) : shape_(s) {}

 private:
  friend class Physics;
  Shape shape_;
  int slot_ = -1;  // index in the physics' registry while enabled
};

class BoxCollider : public Collider {
  ENG_COMPONENT(BoxCollider)
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
  ENG_COMPONENT(SphereCollider)
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
};

// Axis along y.
class CapsuleCollider : public Collider {
  ENG_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius = 0.5f;
  float height = 2.f;
};

// Marks an object that moves by code and takes part in contacts as a moving body.
// Its colliders and those of its children belong to the body.
class Rigidbody : public Component {
  ENG_COMPONENT(Rigidbody)
 public:
  bool isKinematic = true;
  void OnEnable() override;
  void OnDisable() override;
};

// A capsule moved by Move(); a moving body for trigger contacts.
//
// Move() resolves the capsule against solid volumes found along the way, including
// ones that moved into it since the last move (pushed out mostly sideways: the sides
// flag). A change of radius, height or centre never lifts the character: where the
// new capsule reaches down into what lay below the old one (the ground it stood on),
// it stays sunk in, and against that volume it rests, lands and jumps as the old
// capsule did. Where a grounded capsule's bottom rose, the next move lowers it back
// onto the ground at once.
class CharacterController : public Collider {
  ENG_COMPONENT(CharacterController)
 public:
  CharacterController() : Collider(Shape::Controller) {}
  CharacterController(const CharacterController& o)
      : Collider(o), radius(o.radius), height(o.height), skinWidth(o.skinWidth) {}
  float radius = 0.5f;
  float height = 2.f;
  float skinWidth = 0.01f;
  // Moves by delta, resolving against solid volumes; returns the CollisionFlags.
  int Move(Vec3 delta);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }

 private:
  friend class Physics;
  bool grounded_ = false;
  int flags_ = 0;
  // The capsule of the last move, relative to the object's position.
  bool hasLastShape_ = false;
  float lastRadius_ = 0, lastHalf_ = 0;
  Vec3 lastOffset_{};
  std::vector<Id> ground_;  // solid volumes it stood on after the last move
  std::vector<std::pair<Id, float>>
      sunkIn_;  // volumes it sank into by a capsule change, and how deep
};

class Physics : public Service {
 public:
  Physics();
  ~Physics() override;
  static Physics& Get();  // the service of the current engine (added on first use)
  // Every collider (triggers included) on a layer in mask whose volume overlaps the
  // sphere; sees objects placed or moved earlier in the same frame.
  std::vector<Ref<Collider>> OverlapSphere(Vec3 centre, float radius,
                                           uint32_t layerMask = 0xffffffffu);
  bool CheckSphere(Vec3 centre, float radius, uint32_t layerMask = 0xffffffffu);

  // Contact detection, then the trigger-enter callbacks of the new contacts.
  void PhysicsStep() override;

  // Enabled colliders known to the physics (for diagnostics).
  size_t colliderCount() const;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  friend class SphereProbes;
  std::unique_ptr<Impl> impl_;
};

// Many yes-or-no sphere probes over one stretch of the world, made while nothing on the
// masked layers there moves, comes or goes (a chunk setting its coins out between the
// walls it has just placed): the stretch is searched once, and a probe inside it tests
// only what that found. Every answer is CheckSphere's; a probe reaching outside the
// stretch, or made while another set is open, searches everything.
class SphereProbes {
 public:
  SphereProbes(const Bounds& stretch, uint32_t layerMask);
  ~SphereProbes();
  SphereProbes(const SphereProbes&) = delete;
  SphereProbes& operator=(const SphereProbes&) = delete;
  bool Check(Vec3 centre, float radius);

 private:
  Physics& physics_;
  Bounds stretch_;
  uint32_t mask_;
  bool searched_ = false;  // the physics' list holds this stretch's volumes
};

}  // namespace eng
