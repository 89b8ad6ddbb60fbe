// The engine itself: the current engine of the thread, construction and shut-down,
// the main-thread queue and the frame. Engine::Tick is the one place that says in
// which order a frame does its work.
#include "engine/core/engine.h"

#include <algorithm>

namespace eng {

static thread_local Engine* g_current = nullptr;

Engine& Engine::Current() {
  if (!g_current) throw MissingReference("no engine is running on this thread");
  return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

Object* LookupObject(Id id) { return g_current ? g_current->LookupObject(id) : nullptr; }
Component* LookupComponent(Id id) { return g_current ? g_current->LookupComponent(id) : nullptr; }

void ThrowMissing(const char* what) {
  throw MissingReference(std::string("missing reference: a ") + what +
                         " handle is unset or its target was removed; set it in the scene set-up");
}

void LogCallbackError(const Component& c, const char* hook, const char* what) {
  std::string objName = "?";
  if (Object* o = LookupObject(c.gameObject().id())) objName = o->name;
  LOG_ERROR(c.TypeName(), ".", hook, " on '", objName, "': ", what);
}

namespace detail {
uint64_t CurrentFrame() { return g_current ? g_current->time.frameCount : 0; }
double CurrentScaledTime() { return g_current ? g_current->time.time : 0.0; }
}  // namespace detail

Engine::Engine() {
  previous_ = g_current;
  g_current = this;
  objects_.reserve(1024);
  comps_.reserve(2048);
  // A pickup starts a routine mid-frame: room for a run's worth, so the table does not
  // grow in the middle of play.
  routines_.reserve(256);
}

Engine::~Engine() {
  Engine* saved = g_current;
  g_current = this;
  for (uint32_t i = 0; i < routines_.size(); ++i)
    if (routines_.Live(i) && routines_.At(i).h) routines_.At(i).h.destroy();
  routines_.clear();
  // Disable and destroy what is live so services see every component go.
  std::vector<Object*> roots;
  for (uint32_t i = 0; i < objects_.size(); ++i) {
    Object* o = objects_.At(i).get();
    if (o && !LookupObject(o->parent_)) roots.push_back(o);
  }
  for (Object* r : roots) {
    if (!r->pendingRemoval_) {
      r->pendingRemoval_ = true;
      removals_.push_back(r->id_);
    }
  }
  ProcessRemovals();
  comps_.clear();
  objects_.clear();
  services_.clear();
  g_current = (saved == this) ? previous_ : saved;
}

void Engine::RunOnMainThread(std::function<void()> f) {
  std::lock_guard lock(queueMu_);
  queue_.push_back(std::move(f));
}

// ---------------------------------------------------------------- the frame

// By index: a hook may add a service (the first canvas adds the widget service).
void Engine::NotifyHidden() { ForEachService(&Service::BeforeHide); }

void Engine::ForEachService(void (Service::*hook)()) {
  for (size_t i = 0; i < services_.size(); ++i) (services_[i].second.get()->*hook)();
}

void Engine::RunHook(const std::vector<Id>& order, void (Component::*hook)(), const char* name) {
  IterationGuard guard(iterating_);
  size_t n = order.size();
  for (size_t i = 0; i < n && i < order.size(); ++i) {
    Component* c = LookupComponent(order[i]);
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    Invoke(*c, name, [hook](Component& x) { (x.*hook)(); });
  }
}

void Engine::StartPending() {
  IterationGuard guard(iterating_);
  for (size_t i = 0; i < order_.size(); ++i) {
    Component* c = LookupComponent(order_[i]);
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Invoke(*c, "Start", [](Component& x) { x.Start(); });
  }
}

// One frame, in the order of the design:
//  1. main-thread queue; 2. scene loads that became ready; 3. input, then widget
//  routing; 4. Start for components that have not started; 5. physics steps
//  (FixedUpdate, then contacts and trigger-enter); 6. Update; 7. routines, then
//  animation; 8. LateUpdate; 9. removals. Rendering is the platform's, after this.
// World transforms are worked out on the first read after a move, each once: in a
// frame that is the contact test of step 5 for what has volumes, and the renderer's
// walk for the rest (a headless run never pays for placing what nobody draws).
void Engine::Tick(float realDelta) {
  Engine* saved = g_current;
  g_current = this;

  time.unscaledDeltaTime = std::clamp(realDelta, 0.f, time.maximumDeltaTime);
  time.deltaTime = time.unscaledDeltaTime * time.timeScale;
  time.smoothDeltaTime =
      time.frameCount == 0 ? time.deltaTime
                           : time.smoothDeltaTime + (time.deltaTime - time.smoothDeltaTime) * 0.2f;
  time.time += time.deltaTime;
  time.unscaledTime += time.unscaledDeltaTime;
  ++time.frameCount;

  // 1.
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(queueMu_);
    work.swap(queue_);
  }
  for (auto& f : work) {
    try {
      f();
    } catch (const std::exception& e) {
      LOG_ERROR("main-thread work: ", e.what());
    }
  }
  // 2.
  ActivatePendingScene();
  // 3.
  input.BeginFrame();
  ForEachService(&Service::AfterInput);
  // 4.
  StartPending();
  // 5.
  time.fixedStepsThisFrame = 0;
  accumulator_ += time.deltaTime;
  float frameDelta = time.deltaTime;
  while (time.timeScale > 0.f && accumulator_ + 1e-6 >= time.fixedDeltaTime) {
    accumulator_ -= time.fixedDeltaTime;
    ++time.fixedStepsThisFrame;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    RunHook(fixedOrder_, &Component::FixedUpdate, "FixedUpdate");
    ForEachService(&Service::PhysicsStep);
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  // 6.
  RunHook(updateOrder_, &Component::Update, "Update");
  // 7.
  ResumeRoutines();
  ForEachService(&Service::AfterRoutines);
  // 8.
  RunHook(lateOrder_, &Component::LateUpdate, "LateUpdate");
  // 9.
  ProcessRemovals();
  ForEachService(&Service::EndFrame);

  g_current = saved;
}

}  // namespace eng
