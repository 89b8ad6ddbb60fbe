#pragma once
// The runtime: objects, components, time, routines, scenes, input, preferences,
// random numbers, the main-thread queue and the services (physics, animation, ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/slot_table.h"

namespace eng {

struct Time {
  float deltaTime = 0;          // scaled; inside a physics step it is fixedDeltaTime
  float smoothDeltaTime = 0;    // exponential average of the scaled frame time
  float unscaledDeltaTime = 0;  // real frame time, clamped
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;
  double time = 0;  // scaled clock
  double unscaledTime = 0;
  uint64_t frameCount = 0;  // frames begun, the current one included
  int fixedStepsThisFrame = 0;
  bool inFixedStep = false;
};

// A runtime service: the engine calls it at fixed points of every frame.
class Service {
 public:
  virtual ~Service() = default;
  virtual void AfterInput() {}     // step 3, after input state is set (widget routing)
  virtual void PhysicsStep() {}    // step 5, after each step's FixedUpdate calls
  virtual void AfterRoutines() {}  // between steps 7 and 8 (animation advance)
  virtual void EndFrame() {}       // after step 9
  virtual void BeforeSceneUnload() {}
  // The device stopped showing the game (a phone app sent to the background, which may
  // be ended there without a word): what must last is saved now.
  virtual void BeforeHide() {}
};

// One thing a scene needs made before it is built. `make` makes it there and then.
// What can be made in the background also has `begin`, which hands it over (cheaply);
// `make` then waits until it is made, or makes it if the background has not got to it.
struct PrepareStep {
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&>>>
  PrepareStep(F make_) : make(std::move(make_)) {}  // made there and then
  PrepareStep(std::function<void()> begin_, std::function<void()> make_)
      : begin(std::move(begin_)), make(std::move(make_)) {}
  std::function<void()> begin, make;
};

struct SceneDef {
  std::string name;
  // Asynchronous loads hand everything over as they begin, then make (or wait for) one
  // step a frame, so their bar moves as things are really made. Immediate loads make
  // only what has no `begin`; the rest is finished where it is first needed.
  std::vector<PrepareStep> prepare;
  std::function<void()> build;  // creates the scene's objects
};

class AsyncLoad {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  int buildIndex() const { return index_; }

 private:
  friend class Engine;
  bool done_ = false;
  float progress_ = 0;
  int index_ = -1;
  size_t step_ = 0;
  bool begun_ = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread; one at a time (tests make a fresh one per case).
  static Engine& Current();
  static Engine* CurrentOrNull();

  // One frame, in this order:
  //  1. main-thread queue  2. scene loads that became ready  3. input (+ widget routing)
  //  4. Start of components not started yet
  //  5. physics steps: FixedUpdate, contacts (reading world transforms)
  //  6. Update  7. routines  (animation advance)  8. LateUpdate
  //  9. removals; their handles go null  10. (the platform renders, reading them too)
  void Tick(float realDelta);

  // The clocks and the physics step's leftover time: all a later frame takes from the
  // earlier ones, so a recorded stretch can be played again from where it began.
  struct Clocks {
    Time time;
    float accumulator = 0;
  };
  Clocks clocks() const { return {time, accumulator_}; }
  void set_clocks(const Clocks& c) {
    time = c.time;
    accumulator_ = c.accumulator;
  }

  Time time;
  Input input;
  Prefs prefs;
  Random random;

  // Objects.
  ObjectRef NewObject(const std::string& name, ObjectRef parent = {});
  // A template root (or a child of one): outside every scene, no callbacks.
  ObjectRef NewPrototype(const std::string& name, ObjectRef parent = {});
  // Copies a template (or any object) into the scene. The copy is placed first, then
  // the creation and enable hooks of its active components run before this returns.
  ObjectRef Instantiate(ObjectRef original);
  ObjectRef Instantiate(ObjectRef original, Vec3 pos, Quat rot, ObjectRef parent = {});
  ObjectRef Instantiate(ObjectRef original, ObjectRef parent, bool worldPositionStays = false);
  // Removal happens at the end of the frame; children go with their parent.
  void Destroy(ObjectRef obj);
  void DestroyImmediate(ObjectRef obj);
  void DontDestroyOnLoad(ObjectRef obj);

  ObjectRef Find(const std::string& name) const;  // first active scene object, in order
  ObjectRef FindWithTag(const std::string& tag) const;
  std::vector<ObjectRef> FindAllWithTag(const std::string& tag) const;
  template <class T>
  Ref<T> FindObjectOfType(bool includeInactive = false) const;
  // Scene roots in creation order; persistent ones separately.
  std::vector<ObjectRef> SceneRoots(bool persistent) const;
  // Every live object, templates' included, in no fixed order: for checks over a whole
  // set-up, not for play.
  std::vector<ObjectRef> AllObjects() const;
  size_t liveObjectCount() const { return liveObjects_; }

  // Scenes.
  void RegisterScene(int buildIndex, SceneDef def);
  bool HasScene(int buildIndex) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int activeScene() const { return activeScene_; }
  const std::string& activeSceneName() const;
  // Immediate load: the old scene's objects go at the start of the next frame, when
  // the new one is built (as the design's frame order says).
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  // Builds a scene now, outside any frame (start-up and tests).
  void LoadSceneNow(int buildIndex);
  // A load asked for and not yet switched to: the current scene is on its way out.
  bool sceneLoadPending() const { return pendingScene_ >= 0 || pendingAsync_ != nullptr; }

  void Quit() { quitRequested_ = true; }
  // The platform's word that the game is no longer seen (see Service::BeforeHide).
  void NotifyHidden();
  bool quitRequested() const { return quitRequested_; }

  // Work from other threads, run at the start of the next frame.
  void RunOnMainThread(std::function<void()> f);

  // Services.
  template <class S, class... A>
  S& AddService(A&&... args);
  template <class S>
  S* GetService() const;

  // Calls f(component) for a hook, catching and logging missing references.
  template <class F>
  void Invoke(Component& c, const char* hook, F&& f);

  // Routines.
  RoutineHandle StartRoutine(Component& owner, Routine r);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(Id component);
  size_t runningRoutines() const;

  // Internals used by Object, Component and Ref.
  Object* LookupObject(Id id) const;
  Component* LookupComponent(Id id) const;
  void OnComponentAdded(Object& o, Component& c);
  void ActiveChanged(Object& o);
  // Deferred hooks while a scene is being built: set-up values go in before Awake.
  bool building() const { return buildDepth_ > 0; }
  struct BuildScope {
    explicit BuildScope(Engine& e);
    ~BuildScope();
    Engine& e;
  };

 private:
  friend class Object;
  friend class Component;
  struct RoutineSlot {
    Routine::Handle h{};
    Id owner{};
  };

  Object& CreateObject(const std::string& name, bool prototype);
  Id AllocComponent(std::unique_ptr<Component> c);
  void FreeObject(Object& o);
  void AwakenComponent(Component& c);
  void CallDisable(Object& o);
  void CollectSubtree(const Object& o, std::vector<Object*>& out) const;
  void MarkForRemoval(Object& o);  // o and its subtree go at the end of the frame
  void ResumeRoutines();
  void ProcessRemovals();
  void ActivatePendingScene();
  void UnloadScene();
  void BuildScene(int index);
  ObjectRef CloneTree(const Object& src, ObjectRef parent);
  void RunHook(const std::vector<Id>& order, void (Component::*hook)(), const char* name);
  void StartPending();
  void ForEachService(void (Service::*hook)());

  SlotTable<std::unique_ptr<Object>> objects_;
  SlotTable<std::unique_ptr<Component>> comps_;
  // Freed objects, cleared, for CreateObject to hand out again.
  static constexpr size_t kMaxSpareObjects = 512;
  std::vector<std::unique_ptr<Object>> spareObjects_;
  std::vector<Id> order_;  // live components in creation order (tombstones = null)
  // The same order, kept for each frame hook with only the components defining it.
  std::vector<Id> fixedOrder_, updateOrder_, lateOrder_;
  bool orderDirty_ = false;
  std::vector<Id> removals_;  // handles: an earlier pass may have freed one already
  SlotTable<RoutineSlot> routines_;
  std::vector<Component*> pendingAwake_;
  Routine::Handle running_{};
  std::vector<Routine::Handle> doomed_;
  float accumulator_ = 0;
  struct Scratch {
    std::vector<Object*> sub;
    std::vector<char> before;
    std::vector<Id> ids, comps;
    // Copying a template: the handles copied, the copy's tree, and the ids of the
    // template's objects and components (sorted by key) with their copies.
    std::vector<RefBase*> refs;
    std::vector<Object*> tree;
    std::vector<std::pair<uint64_t, Id>> objMap, compMap;
  };
  struct ScratchLease {
    explicit ScratchLease(Engine& e);
    ~ScratchLease();
    Scratch& get();
    Engine& e;
    int depth;
  };
  std::vector<std::unique_ptr<Scratch>> scratch_;
  int scratchDepth_ = 0;
  int iterating_ = 0;  // order_ is being walked: no compaction until it is done
  struct IterationGuard {
    explicit IterationGuard(int& n) : n(n) { ++n; }
    ~IterationGuard() { --n; }
    int& n;
  };
  int buildDepth_ = 0;
  size_t liveObjects_ = 0;
  uint64_t nextOrder_ = 1;

  std::unordered_map<int, SceneDef> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::shared_ptr<AsyncLoad> pendingAsync_;

  std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;

  std::mutex queueMu_;
  std::vector<std::function<void()>> queue_;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands for game code, which lives in one engine at a time.
inline Engine& Eng() { return Engine::Current(); }
inline Time& Clock() { return Engine::Current().time; }
inline Input& GetInput() { return Engine::Current().input; }
inline Prefs& Store() { return Engine::Current().prefs; }
inline Random& Rng() { return Engine::Current().random; }

void LogCallbackError(const Component& c, const char* hook, const char* what);

// ---- inline and template definitions ----

// Inline: every hook call and every handle goes through these.
inline Object* Engine::LookupObject(Id id) const {
  const auto* o = objects_.Find(id);
  return o ? o->get() : nullptr;
}

inline Component* Engine::LookupComponent(Id id) const {
  const auto* c = comps_.Find(id);
  return c ? c->get() : nullptr;
}

inline bool Component::isActiveAndEnabled() const {
  if (!enabled_ || destroyed_ || !ownerPtr_) return false;
  return !ownerPtr_->isPrototype() && ownerPtr_->activeInHierarchy();
}

template <class T>
Ref<T>::Ref(const T* p) : Ref() {
  // Through the base: a component may have a field of its own named id.
  if constexpr (std::is_same_v<T, Object>) {
    if (p) id_ = p->id();
  } else {
    if (p) id_ = static_cast<const Component*>(p)->id();
  }
}

template <class F>
void Engine::Invoke(Component& c, const char* hook, F&& f) {
  try {
    f(c);
  } catch (const MissingReference& e) {
    LogCallbackError(c, hook, e.what());
  } catch (const std::exception& e) {
    LogCallbackError(c, hook, e.what());
  }
}

template <class T, class... A>
T& Object::AddComponent(A&&... args) {
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *c;
  AttachComponent(std::move(c));
  return ref;
}

template <class T>
Ref<T> Object::GetComponent() const {
  for (Id cid : components_) {
    Component* c = Engine::Current().LookupComponent(cid);
    if (auto* t = dynamic_cast<T*>(c)) return Ref<T>(t);
  }
  return {};
}

template <class T>
Ref<T> Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !prototype_) return {};
  if (auto r = GetComponent<T>()) return r;
  for (Id ch : children_) {
    if (Object* o = Engine::Current().LookupObject(ch)) {
      if (auto r = o->GetComponentInChildren<T>(includeInactive)) return r;
    }
  }
  return {};
}

template <class T>
std::vector<Ref<T>> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> out;
  if (!includeInactive && !activeInHierarchy_ && !prototype_) return out;
  for (Id cid : components_)
    if (auto* t = dynamic_cast<T*>(Engine::Current().LookupComponent(cid))) out.emplace_back(t);
  for (Id ch : children_)
    if (Object* o = Engine::Current().LookupObject(ch)) {
      auto sub = o->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), sub.begin(), sub.end());
    }
  return out;
}

template <class T>
Ref<T> Component::GetComponent() const {
  return object().GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return object().GetComponentInChildren<T>(includeInactive);
}

template <class T>
Ref<T> Engine::FindObjectOfType(bool includeInactive) const {
  for (Id cid : order_) {
    Component* c = LookupComponent(cid);
    if (!c) continue;
    auto* t = dynamic_cast<T*>(c);
    if (!t) continue;
    Object* o = LookupObject(c->gameObject().id());
    if (!o || o->isPrototype()) continue;
    if (includeInactive || c->isActiveAndEnabled()) return Ref<T>(t);
  }
  return {};
}

template <class S, class... A>
S& Engine::AddService(A&&... args) {
  auto s = std::make_unique<S>(std::forward<A>(args)...);
  S& ref = *s;
  services_.emplace_back(std::type_index(typeid(S)), std::move(s));
  return ref;
}

template <class S>
S* Engine::GetService() const {
  for (auto& [t, s] : services_)
    if (t == std::type_index(typeid(S))) return static_cast<S*>(s.get());
  return nullptr;
}

}  // namespace eng
