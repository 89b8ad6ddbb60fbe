#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children, components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Engine;

enum class Space { Self, World };

// Where an object is in the world: its parents' placement applied to its own.
struct WorldTransform {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
};

class Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Id id() const { return id_; }
  ObjectRef ref() const { return ObjectRef(id_); }

  // Active state. SetActive fires enable / disable hooks of the subtree at once.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // A template: kept outside every scene, never receives callbacks.
  bool isPrototype() const { return prototype_; }
  bool isPersistent() const { return persistent_; }
  bool isPendingRemoval() const { return pendingRemoval_; }

  // Transform: local values relative to the parent.
  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPos_ = p;
    MarkMoved(kMovedPosition);
  }
  void SetLocalRotation(Quat q) {
    localRot_ = q.Normalized();
    MarkMoved(kMovedTurnOrSize);
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkMoved(kMovedTurnOrSize);
  }
  Vec3 localEulerAngles() const { return localRot_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // World placement, worked out once and kept: a move marks the object and its
  // subtree, and the next read works it out again. Physics and the renderer read this.
  const WorldTransform& world() const {
    if (worldDirty_) RefreshWorld();
    return world_;
  }
  Vec3 position() const { return world().position; }
  Quat rotation() const { return world().rotation; }
  Vec3 lossyScale() const { return world().scale; }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
  }
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f, up())); }
  void Translate(Vec3 delta, Space space = Space::Self);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Hierarchy.
  ObjectRef parent() const { return ObjectRef(parent_); }
  void SetParent(ObjectRef parent, bool worldPositionStays = true);
  // Moves it to place i among its parent's children (past the end: last). Children are
  // drawn in order, so on the interface a lower place is further back.
  void SetSiblingIndex(size_t i);
  size_t childCount() const { return children_.size(); }
  ObjectRef GetChild(size_t i) const;
  const std::vector<Id>& children() const { return children_; }
  ObjectRef Find(const std::string& childName) const;  // direct children only
  ObjectRef root() const;

  // Components.
  const std::vector<Id>& components() const { return components_; }
  template <class T, class... A>
  T& AddComponent(A&&... args);
  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  friend class Engine;
  // Back to a new object's state, keeping the lists' room for the next use.
  void Clear() {
    std::string n = std::move(name);
    std::vector<Id> kids = std::move(children_), comps = std::move(components_);
    n.clear();
    kids.clear();
    comps.clear();
    *this = Object();
    name = std::move(n);
    children_ = std::move(kids);
    components_ = std::move(comps);
  }
  Component& AttachComponent(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  // What a move changes: an object's own turn or size leaves its own position alone
  // (the subtree below it moves entirely); a shift moves only positions, so most frames
  // work out no rotation again.
  enum : uint8_t { kMovedPosition = 1, kMovedTurnOrSize = 2, kMovedAll = 3 };
  void MarkMoved(uint8_t what = kMovedAll) {
    if ((worldDirty_ & what) != what) MarkSubtreeMoved(what);
  }
  void MarkSubtreeMoved(uint8_t what);
  void RefreshWorld() const;

  Id id_{};
  Id parent_{};
  std::vector<Id> children_;
  std::vector<Id> components_;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_ = Vec3::One();
  // A child is always marked at least as much as its parent, so marking stops at a
  // child that already is.
  mutable WorldTransform world_;
  mutable uint8_t worldDirty_ = kMovedAll;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool prototype_ = false;
  bool persistent_ = false;
  bool pendingRemoval_ = false;
  uint64_t order_ = 0;  // creation order, for stable callback order
};

}  // namespace eng
