#pragma once
// The base of every component. The hooks run in the order written on Engine::Tick.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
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
  // Storage is recycled by size: a chunk's copies are made and freed in bulk, often.
  static void* operator new(std::size_t n);
  static void operator delete(void* p, std::size_t n) noexcept;

  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  // The per-frame hooks its class defines (kFixedUpdate | kUpdate | kLateUpdate): the
  // frame walks only the components that have something to run.
  enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  virtual uint8_t FrameHooks() const { return kFixedUpdate | kUpdate | kLateUpdate; }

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

// Given the types of &T::FixedUpdate, &T::Update and &T::LateUpdate, named inside T:
// a hook the class does not declare comes out as Component's own member.
template <class Fixed, class Update, class Late>
constexpr uint8_t FrameHooksOf() {
  using Plain = void (Component::*)();
  return (std::is_same_v<Fixed, Plain> ? 0 : Component::kFixedUpdate) |
         (std::is_same_v<Update, Plain> ? 0 : Component::kUpdate) |
         (std::is_same_v<Late, Plain> ? 0 : Component::kLateUpdate);
}

// Put in every component class: its type name, its copy for templates, and the frame
// hooks it defines.
#define ENG_COMPONENT(T)                                                        \
 public:                                                                        \
  uint8_t FrameHooks() const override {                                         \
    return ::eng::FrameHooksOf<decltype(&T::FixedUpdate), decltype(&T::Update), \
                               decltype(&T::LateUpdate)>();                     \
  }                                                                             \
  const char* TypeName() const override { return #T; }                          \
  std::unique_ptr<::eng::Component> Clone() const override { return std::make_unique<T>(*this); }

}  // namespace eng
