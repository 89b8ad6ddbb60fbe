#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children, components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Engine;

enum class Space { Self, World };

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
  void SetLocalPosition(Vec3 p) { localPos_ = p; }
  void SetLocalRotation(Quat q) { localRot_ = q.Normalized(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localRot_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // World placement.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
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
  Component& AttachComponent(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  Vec3 ParentPositionOffset() const;

  Id id_{};
  Id parent_{};
  std::vector<Id> children_;
  std::vector<Id> components_;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_ = Vec3::One();
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool prototype_ = false;
  bool persistent_ = false;
  bool pendingRemoval_ = false;
  uint64_t order_ = 0;  // creation order, for stable callback order
};

}  // namespace eng
