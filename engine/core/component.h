#pragma once
// The base of every component. The hooks run in the order written on Engine::Tick.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class Collider;

class Component {
 public:
  Component() = default;
  // Copies are made when a template is copied: only set-up values travel, never
  // the engine's bookkeeping.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Ref<Collider> /*other*/) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  Id id() const { return id_; }
  ObjectRef gameObject() const { return ObjectRef(owner_); }
  Object& object() const;  // throws MissingReference if the owner is gone
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  inline bool isActiveAndEnabled() const;  // defined in engine.h
  bool started() const { return started_; }

  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;

  // Starts a timed routine owned by this component: its first step runs at once.
  RoutineHandle StartCoroutine(Routine r);
  void StopAllCoroutines();

 private:
  friend class Engine;
  friend class Object;
  Id id_{};
  Id owner_{};
  Object* ownerPtr_ = nullptr;  // the owner outlives its components; hot-path shortcut
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
};

// Put in every component class: its type name and its copy for templates.
#define ENG_COMPONENT(T)                               \
 public:                                               \
  const char* TypeName() const override { return #T; } \
  std::unique_ptr<::eng::Component> Clone() const override { return std::make_unique<T>(*this); }

}  // namespace eng
