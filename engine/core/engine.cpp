#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace eng {

namespace detail {
thread_local std::vector<RefBase*>* g_copiedRefs = nullptr;
}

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

// ---------------------------------------------------------------- Object

Object& Component::object() const {
  Object* o = LookupObject(owner_);
  if (!o) ThrowMissing("Object");
  return *o;
}

bool Component::isActiveAndEnabled() const {
  if (!enabled_ || destroyed_ || !ownerPtr_) return false;
  return !ownerPtr_->isPrototype() && ownerPtr_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Object* o = LookupObject(owner_);
  if (!o || o->isPrototype() || !awoken_) return;
  Engine& eng = Engine::Current();
  if (e && o->activeInHierarchy() && !enabledCalled_) {
    enabledCalled_ = true;
    eng.Invoke(*this, "OnEnable", [](Component& c) { c.OnEnable(); });
  } else if (!e && enabledCalled_) {
    enabledCalled_ = false;
    eng.Invoke(*this, "OnDisable", [](Component& c) { c.OnDisable(); });
  }
}

RoutineHandle Component::StartCoroutine(Routine r) {
  return Engine::Current().StartRoutine(*this, std::move(r));
}
void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(id_); }

Component& Object::AttachComponent(std::unique_ptr<Component> c) {
  Engine& e = Engine::Current();
  Component& ref = *c;
  c->owner_ = id_;
  c->ownerPtr_ = this;
  Id cid = e.AllocComponent(std::move(c));
  components_.push_back(cid);
  e.OnComponentAdded(*this, ref);
  return ref;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().ActiveChanged(*this);
}

void Object::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Id ch : children_)
    if (Object* o = LookupObject(ch)) o->RefreshActive(activeInHierarchy_);
}

Vec3 Object::position() const {
  Object* p = LookupObject(parent_);
  if (!p) return localPos_;
  return p->position() + p->rotation() * Scale(p->lossyScale(), localPos_);
}

Quat Object::rotation() const {
  Object* p = LookupObject(parent_);
  return p ? (p->rotation() * localRot_).Normalized() : localRot_;
}

Vec3 Object::lossyScale() const {
  Object* p = LookupObject(parent_);
  return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

static Vec3 SafeDiv(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return y != 0.f ? x / y : 0.f; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Object::SetPosition(Vec3 p) {
  Object* par = LookupObject(parent_);
  if (!par) {
    localPos_ = p;
    return;
  }
  localPos_ = SafeDiv(par->rotation().Inverse() * (p - par->position()), par->lossyScale());
}

void Object::SetRotation(Quat q) {
  Object* par = LookupObject(parent_);
  localRot_ = par ? (par->rotation().Inverse() * q).Normalized() : q.Normalized();
}

void Object::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

Vec3 Object::TransformPoint(Vec3 local) const {
  return position() + rotation() * Scale(lossyScale(), local);
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  return SafeDiv(rotation().Inverse() * (world - position()), lossyScale());
}

void Object::SetParent(ObjectRef parentRef, bool worldPositionStays) {
  Object* newParent = parentRef.get();
  if (newParent == this) return;
  for (Object* a = newParent; a; a = LookupObject(a->parent_))
    if (a == this) return;  // would make a cycle
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (Object* old = LookupObject(parent_)) std::erase(old->children_, id_);
  parent_ = newParent ? newParent->id_ : Id{};
  if (newParent) newParent->children_.push_back(id_);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    localScale_ = newParent ? SafeDiv(ws, newParent->lossyScale()) : ws;
  }
  Engine::Current().ActiveChanged(*this);
}

ObjectRef Object::GetChild(size_t i) const {
  return i < children_.size() ? ObjectRef(children_[i]) : ObjectRef();
}

ObjectRef Object::Find(const std::string& childName) const {
  for (Id ch : children_)
    if (Object* o = LookupObject(ch); o && o->name == childName) return o->ref();
  return {};
}

ObjectRef Object::root() const {
  const Object* o = this;
  while (Object* p = LookupObject(o->parent_)) o = p;
  return o->ref();
}

// ---------------------------------------------------------------- Engine

Engine::Engine() {
  previous_ = g_current;
  g_current = this;
  objects_.reserve(1024);
  comps_.reserve(2048);
}

Engine::~Engine() {
  Engine* saved = g_current;
  g_current = this;
  for (auto& r : routines_)
    if (r.alive && r.h) r.h.destroy();
  routines_.clear();
  // Disable and destroy what is live so services see every component go.
  std::vector<Object*> roots;
  for (auto& s : objects_)
    if (s.obj && !LookupObject(s.obj->parent_)) roots.push_back(s.obj.get());
  for (Object* r : roots) {
    if (!r->pendingRemoval_) {
      r->pendingRemoval_ = true;
      removals_.push_back(r);
    }
  }
  ProcessRemovals();
  comps_.clear();
  objects_.clear();
  services_.clear();
  g_current = (saved == this) ? previous_ : saved;
}

Object* Engine::LookupObject(Id id) const {
  if (id.gen == 0 || id.index >= objects_.size()) return nullptr;
  const ObjSlot& s = objects_[id.index];
  return s.gen == id.gen ? s.obj.get() : nullptr;
}

Component* Engine::LookupComponent(Id id) const {
  if (id.gen == 0 || id.index >= comps_.size()) return nullptr;
  const CompSlot& s = comps_[id.index];
  return s.gen == id.gen ? s.comp.get() : nullptr;
}

// Generations come from one counter for the whole process, so a handle never matches
// anything but its own target: not after a removal, and not in a later engine either
// (static instance handles outlive the engine of the test or run that set them).
static uint32_t NextGeneration() {
  static std::atomic<uint32_t> next{1};
  uint32_t g = next.fetch_add(1, std::memory_order_relaxed);
  return g ? g : next.fetch_add(1, std::memory_order_relaxed);
}

Object& Engine::CreateObject(const std::string& name, bool prototype) {
  uint32_t idx;
  if (!freeObjects_.empty()) {
    idx = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    idx = static_cast<uint32_t>(objects_.size());
    objects_.push_back({});
  }
  ObjSlot& s = objects_[idx];
  s.gen = NextGeneration();
  s.obj = std::make_unique<Object>();
  Object& o = *s.obj;
  o.id_ = {idx, s.gen};
  o.name = name;
  o.prototype_ = prototype;
  o.order_ = nextOrder_++;
  ++liveObjects_;
  return o;
}

Id Engine::AllocComponent(std::unique_ptr<Component> c) {
  uint32_t idx;
  if (!freeComps_.empty()) {
    idx = freeComps_.back();
    freeComps_.pop_back();
  } else {
    idx = static_cast<uint32_t>(comps_.size());
    comps_.push_back({});
  }
  CompSlot& s = comps_[idx];
  s.gen = NextGeneration();
  c->id_ = {idx, s.gen};
  Id id = c->id_;
  Object* owner = LookupObject(c->owner_);
  s.comp = std::move(c);
  if (owner && !owner->prototype_) order_.push_back(id);
  return id;
}

ObjectRef Engine::NewObject(const std::string& name, ObjectRef parent) {
  Object& o = CreateObject(name, false);
  ObjectRef r = o.ref();
  if (parent) o.SetParent(parent, false);
  return r;
}

ObjectRef Engine::NewPrototype(const std::string& name, ObjectRef parent) {
  Object& o = CreateObject(name, true);
  ObjectRef r = o.ref();
  if (parent) o.SetParent(parent, false);
  return r;
}

void Engine::OnComponentAdded(Object& o, Component& c) {
  if (o.prototype_) return;
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(&c);
    return;
  }
  if (o.activeInHierarchy_) AwakenComponent(c);
}

void Engine::AwakenComponent(Component& c) {
  Id id = c.id_;
  if (!c.awoken_) {
    c.awoken_ = true;
    Invoke(c, "Awake", [](Component& x) { x.Awake(); });
  }
  Component* live = LookupComponent(id);
  if (!live || live->destroyed_) return;
  Object* o = LookupObject(c.owner_);
  if (o && o->activeInHierarchy_ && c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    Invoke(c, "OnEnable", [](Component& x) { x.OnEnable(); });
  }
}

void Engine::CollectSubtree(const Object& o, std::vector<Object*>& out) const {
  out.push_back(const_cast<Object*>(&o));
  for (Id ch : o.children_)
    if (Object* c = LookupObject(ch)) CollectSubtree(*c, out);
}

Engine::Scratch& Engine::ScratchLease::get() { return *e.scratch_[static_cast<size_t>(depth)]; }
Engine::ScratchLease::ScratchLease(Engine& eng) : e(eng), depth(eng.scratchDepth_++) {
  if (e.scratch_.size() <= static_cast<size_t>(depth))
    e.scratch_.push_back(std::make_unique<Scratch>());
  Scratch& s = get();
  s.sub.clear();
  s.before.clear();
  s.ids.clear();
  s.comps.clear();
}
Engine::ScratchLease::~ScratchLease() { --e.scratchDepth_; }

void Engine::ActiveChanged(Object& o) {
  if (o.prototype_) {
    Object* p = LookupObject(o.parent_);
    o.RefreshActive(p ? p->activeInHierarchy_ : true);
    return;
  }
  // Scratch lists per nesting depth: a hook may switch other objects on or off, and
  // switching a coin off in the middle of a run should not cost an allocation.
  ScratchLease lease(*this);
  Scratch& sc = lease.get();
  CollectSubtree(o, sc.sub);
  for (Object* s : sc.sub) sc.before.push_back(s->activeInHierarchy_ ? 1 : 0);
  Object* p = LookupObject(o.parent_);
  o.RefreshActive(p ? p->activeInHierarchy_ : true);
  if (buildDepth_ > 0) return;  // hooks run when the build ends
  for (Object* s : sc.sub) sc.ids.push_back(s->id_);
  for (size_t i = 0; i < sc.ids.size(); ++i) {
    Object* s = LookupObject(sc.ids[i]);
    if (!s || s->pendingRemoval_) continue;
    if (sc.before[i] && !s->activeInHierarchy_) {
      CallDisable(*s);
    } else if (!sc.before[i] && s->activeInHierarchy_) {
      size_t first = sc.comps.size();
      sc.comps.insert(sc.comps.end(), s->components_.begin(), s->components_.end());
      size_t last = sc.comps.size();
      for (size_t k = first; k < last; ++k)
        if (Component* c = LookupComponent(sc.comps[k])) AwakenComponent(*c);
    }
  }
}

void Engine::CallDisable(Object& o) {
  ScratchLease lease(*this);
  Scratch& sc = lease.get();
  sc.comps.assign(o.components_.begin(), o.components_.end());
  for (Id cid : sc.comps) {
    Component* c = LookupComponent(cid);
    if (!c) continue;
    StopRoutinesOf(cid);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Invoke(*c, "OnDisable", [](Component& x) { x.OnDisable(); });
    }
  }
}

Engine::BuildScope::BuildScope(Engine& eng) : e(eng) { ++e.buildDepth_; }
Engine::BuildScope::~BuildScope() {
  if (--e.buildDepth_ > 0) return;
  std::vector<Id> ids;
  for (Component* c : e.pendingAwake_) ids.push_back(c->id_);
  e.pendingAwake_.clear();
  for (Id id : ids) {
    Component* c = e.LookupComponent(id);
    if (!c) continue;
    Object* o = e.LookupObject(c->owner_);
    if (o && o->activeInHierarchy_ && !o->pendingRemoval_) e.AwakenComponent(*c);
  }
}

ObjectRef Engine::CloneTree(const Object& src, ObjectRef parent) {
  Object& o = CreateObject(src.name, false);
  Id newId = o.id_;
  o.tag = src.tag;
  o.layer = src.layer;
  o.activeSelf_ = src.activeSelf_;
  o.localPos_ = src.localPos_;
  o.localRot_ = src.localRot_;
  o.localScale_ = src.localScale_;
  if (Object* p = parent.get()) {
    o.parent_ = p->id_;
    p->children_.push_back(newId);
  }
  for (Id cid : src.components_) {
    Component* c = LookupComponent(cid);
    if (!c) continue;
    auto copy = c->Clone();
    copy->owner_ = newId;
    copy->ownerPtr_ = LookupObject(newId);
    Id nid = AllocComponent(std::move(copy));
    LookupObject(newId)->components_.push_back(nid);
  }
  std::vector<Id> kids = src.children_;
  for (Id ch : kids)
    if (Object* c = LookupObject(ch)) CloneTree(*c, ObjectRef(newId));
  return ObjectRef(newId);
}

ObjectRef Engine::Instantiate(ObjectRef original) {
  Object* src = original.get();
  if (!src) ThrowMissing("template Object");
  return Instantiate(original, src->position(), src->rotation(), {});
}

ObjectRef Engine::Instantiate(ObjectRef original, ObjectRef parent, bool worldPositionStays) {
  Object* src = original.get();
  if (!src) ThrowMissing("template Object");
  if (worldPositionStays) return Instantiate(original, src->position(), src->rotation(), parent);
  // Local values kept, as under the new parent.
  ObjectRef r = Instantiate(original, src->localPosition(), src->localRotation(), {});
  if (Object* o = r.get()) {
    o->SetParent(parent, false);
    o->SetLocalPosition(src->localPosition());
    o->SetLocalRotation(src->localRotation());
  }
  return r;
}

ObjectRef Engine::Instantiate(ObjectRef original, Vec3 pos, Quat rot, ObjectRef parent) {
  Object* src = original.get();
  if (!src) ThrowMissing("template Object");
  // Copy the tree with every copied handle recorded, then re-point the ones that
  // pointed inside the original at their copies.
  size_t firstComp = order_.size();
  std::vector<RefBase*> copied;
  std::unordered_map<uint64_t, Id> objMap, compMap;
  auto key = [](Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.gen; };
  std::vector<Object*> srcTree;
  CollectSubtree(*src, srcTree);
  auto* saved = detail::g_copiedRefs;
  detail::g_copiedRefs = &copied;
  ObjectRef root;
  try {
    root = CloneTree(*src, {});
  } catch (...) {
    detail::g_copiedRefs = saved;
    throw;
  }
  detail::g_copiedRefs = saved;
  std::vector<Object*> dstTree;
  CollectSubtree(*root.get(), dstTree);
  for (size_t i = 0; i < srcTree.size() && i < dstTree.size(); ++i) {
    objMap[key(srcTree[i]->id_)] = dstTree[i]->id_;
    const auto& sc = srcTree[i]->components_;
    const auto& dc = dstTree[i]->components_;
    for (size_t k = 0; k < sc.size() && k < dc.size(); ++k) compMap[key(sc[k])] = dc[k];
  }
  for (RefBase* r : copied) {
    auto& m = r->kind() == RefBase::Kind::Object ? objMap : compMap;
    auto it = m.find(key(r->id()));
    if (it != m.end()) r->Repoint(it->second);
  }
  Object* o = root.get();
  if (parent) {
    o->parent_ = parent->id_;
    parent->children_.push_back(o->id_);
  }
  o->SetPosition(pos);
  o->SetRotation(rot);
  Object* p = LookupObject(o->parent_);
  o->RefreshActive(p ? p->activeInHierarchy_ : true);
  std::vector<Id> newComps(order_.begin() + static_cast<long>(firstComp), order_.end());
  for (Id cid : newComps) {
    Component* c = LookupComponent(cid);
    if (!c) continue;
    if (buildDepth_ > 0) {
      pendingAwake_.push_back(c);
      continue;
    }
    Object* owner = LookupObject(c->owner_);
    if (owner && owner->activeInHierarchy_ && !owner->pendingRemoval_) AwakenComponent(*c);
  }
  return root;
}

void Engine::Destroy(ObjectRef ref) {
  Object* o = ref.get();
  if (!o || o->pendingRemoval_) return;
  if (o->prototype_) {
    DestroyImmediate(ref);
    return;
  }
  std::vector<Object*> sub;
  CollectSubtree(*o, sub);
  for (Object* s : sub) s->pendingRemoval_ = true;
  removals_.push_back(o);
}

void Engine::DestroyImmediate(ObjectRef ref) {
  Object* o = ref.get();
  if (!o) return;
  std::vector<Object*> sub;
  CollectSubtree(*o, sub);
  for (Object* s : sub) s->pendingRemoval_ = true;
  removals_.push_back(o);
  ProcessRemovals();
}

void Engine::DontDestroyOnLoad(ObjectRef ref) {
  Object* o = ref.get();
  if (!o) return;
  Object* r = o->root().get();
  std::vector<Object*> sub;
  CollectSubtree(*r, sub);
  for (Object* s : sub) s->persistent_ = true;
}

void Engine::FreeObject(Object& o) {
  for (Id cid : o.components_) {
    if (cid.index < comps_.size() && comps_[cid.index].gen == cid.gen) {
      comps_[cid.index].comp.reset();
      comps_[cid.index].gen = 0;  // no handle matches a free slot
      freeComps_.push_back(cid.index);
      orderDirty_ = true;
    }
  }
  Id id = o.id_;
  ObjSlot& s = objects_[id.index];
  s.obj.reset();
  s.gen = 0;
  freeObjects_.push_back(id.index);
  --liveObjects_;
}

void Engine::ProcessRemovals() {
  while (!removals_.empty()) {
    std::vector<Object*> batch;
    batch.swap(removals_);
    std::vector<Id> roots;
    for (Object* o : batch) roots.push_back(o->id_);
    for (Id rid : roots) {
      Object* o = LookupObject(rid);
      if (!o) continue;
      if (Object* p = LookupObject(o->parent_)) std::erase(p->children_, rid);
      o->parent_ = {};
      std::vector<Object*> sub;
      CollectSubtree(*o, sub);
      std::vector<Id> ids;
      for (Object* s : sub) ids.push_back(s->id_);
      for (Id id : ids)
        if (Object* s = LookupObject(id)) CallDisable(*s);
      for (Id id : ids) {
        Object* s = LookupObject(id);
        if (!s) continue;
        std::vector<Id> comps = s->components_;
        for (Id cid : comps) {
          Component* c = LookupComponent(cid);
          if (!c || c->destroyed_) continue;
          c->destroyed_ = true;
          StopRoutinesOf(cid);
          if (c->awoken_) Invoke(*c, "OnDestroy", [](Component& x) { x.OnDestroy(); });
        }
      }
      for (Id id : ids)
        if (Object* s = LookupObject(id)) FreeObject(*s);
    }
  }
  if (orderDirty_ && iterating_ == 0) {
    std::erase_if(order_, [this](Id id) { return LookupComponent(id) == nullptr; });
    orderDirty_ = false;
  }
}

std::vector<ObjectRef> Engine::SceneRoots(bool persistent) const {
  std::vector<const Object*> roots;
  for (auto& s : objects_) {
    const Object* o = s.obj.get();
    if (!o || o->prototype_ || o->pendingRemoval_ || LookupObject(o->parent_)) continue;
    if (o->persistent_ != persistent) continue;
    roots.push_back(o);
  }
  std::sort(roots.begin(), roots.end(),
            [](const Object* a, const Object* b) { return a->order_ < b->order_; });
  std::vector<ObjectRef> out;
  for (auto* o : roots) out.push_back(o->ref());
  return out;
}

static ObjectRef FindIn(const Engine& e, const Object& o,
                        const std::function<bool(const Object&)>& pred) {
  if (!o.activeInHierarchy()) return {};
  if (pred(o)) return o.ref();
  for (Id ch : o.children())
    if (Object* c = e.LookupObject(ch))
      if (auto r = FindIn(e, *c, pred)) return r;
  return {};
}

ObjectRef Engine::Find(const std::string& name) const {
  for (bool persistent : {false, true})
    for (auto& r : SceneRoots(persistent))
      if (auto f = FindIn(*this, *r.get(), [&](const Object& o) { return o.name == name; }))
        return f;
  return {};
}

ObjectRef Engine::FindWithTag(const std::string& tag) const {
  for (bool persistent : {false, true})
    for (auto& r : SceneRoots(persistent))
      if (auto f = FindIn(*this, *r.get(), [&](const Object& o) { return o.tag == tag; })) return f;
  return {};
}

std::vector<ObjectRef> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<ObjectRef> out;
  std::function<void(const Object&)> walk = [&](const Object& o) {
    if (!o.activeInHierarchy()) return;
    if (o.tag == tag) out.push_back(o.ref());
    for (Id ch : o.children())
      if (Object* c = LookupObject(ch)) walk(*c);
  };
  for (bool persistent : {false, true})
    for (auto& r : SceneRoots(persistent)) walk(*r.get());
  return out;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return {};
  if (!owner.isActiveAndEnabled()) {
    LOG_WARN(owner.TypeName(), ": a routine cannot start while the object is inactive");
    h.destroy();
    return {};
  }
  uint32_t idx;
  if (!freeRoutines_.empty()) {
    idx = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    idx = static_cast<uint32_t>(routines_.size());
    routines_.push_back({});
  }
  routines_[idx].h = h;
  routines_[idx].owner = owner.id_;
  routines_[idx].alive = true;
  RoutineHandle handle{idx, routines_[idx].gen};
  // First step at once.
  h.resume();
  RoutineSlot& s = routines_[idx];
  if (s.alive && s.gen == handle.gen) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        LogCallbackError(owner, "routine", e.what());
      }
      StopRoutine(handle);
    } else if (h.done()) {
      StopRoutine(handle);
    }
  }
  return handle;
}

void Engine::StopRoutine(RoutineHandle rh) {
  if (rh.gen == 0 || rh.index >= routines_.size()) return;
  RoutineSlot& s = routines_[rh.index];
  if (s.gen != rh.gen || !s.alive) return;
  Routine::Handle h = s.h;
  s.alive = false;
  s.h = {};
  if (++s.gen == 0) s.gen = 1;
  freeRoutines_.push_back(rh.index);
  if (h) {
    if (!h.done() && running_ == h) {
      // Stopped from inside its own step: finish it once the step returns.
      doomed_.push_back(h);
    } else {
      h.destroy();
    }
  }
}

void Engine::StopRoutinesOf(Id component) {
  for (uint32_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].alive && routines_[i].owner == component) StopRoutine({i, routines_[i].gen});
}

size_t Engine::runningRoutines() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineSlot& s) { return s.alive; }));
}

void Engine::ResumeRoutines() {
  if (time.timeScale == 0.f) return;  // scaled time stands still, and so do routines
  using W = Routine::promise_type::Wait;
  size_t n = routines_.size();
  for (uint32_t i = 0; i < n; ++i) {
    if (!routines_[i].alive) continue;
    RoutineHandle rh{i, routines_[i].gen};
    Routine::Handle h = routines_[i].h;
    Component* owner = LookupComponent(routines_[i].owner);
    if (!owner || !owner->isActiveAndEnabled()) {
      StopRoutine(rh);
      continue;
    }
    auto& p = h.promise();
    if (p.frame >= time.frameCount) continue;  // waits began this frame
    bool ready = false;
    switch (p.wait) {
      case W::None:
      case W::Frame:
        ready = true;
        break;
      case W::Seconds:
        ready = time.time + 1e-9 >= p.until;
        break;
      case W::Until:
        try {
          ready = !p.cond || p.cond();
        } catch (const std::exception& e) {
          LogCallbackError(*owner, "routine", e.what());
          StopRoutine(rh);
          continue;
        }
        break;
    }
    if (!ready) continue;
    p.wait = W::None;
    running_ = h;
    h.resume();
    running_ = {};
    for (auto d : doomed_) d.destroy();
    bool wasDoomed =
        !doomed_.empty() && std::find(doomed_.begin(), doomed_.end(), h) != doomed_.end();
    doomed_.clear();
    if (wasDoomed) continue;
    if (i < routines_.size() && routines_[i].alive && routines_[i].gen == rh.gen) {
      if (h.promise().error) {
        try {
          std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
          if (Component* c = LookupComponent(routines_[i].owner))
            LogCallbackError(*c, "routine", e.what());
        }
        StopRoutine(rh);
      } else if (h.done()) {
        StopRoutine(rh);
      }
    }
  }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, SceneDef def) { scenes_[buildIndex] = std::move(def); }
bool Engine::HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? none : it->second.name;
}

void Engine::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    LOG_ERROR("scene ", buildIndex, " is not in the scene table");
    return;
  }
  pendingScene_ = buildIndex;
  pendingAsync_.reset();
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  op->index_ = buildIndex;
  if (!HasScene(buildIndex)) {
    LOG_ERROR("scene ", buildIndex, " is not in the scene table");
    return op;
  }
  pendingAsync_ = op;
  pendingScene_ = -1;
  return op;
}

void Engine::UnloadScene() {
  ForEachService(&Service::BeforeSceneUnload);
  for (auto& r : SceneRoots(false)) Destroy(r);
  ProcessRemovals();
}

void Engine::BuildScene(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) return;
  activeScene_ = index;
  BuildScope scope(*this);
  if (it->second.build) it->second.build();
}

void Engine::LoadSceneNow(int buildIndex) {
  if (!HasScene(buildIndex)) {
    LOG_ERROR("scene ", buildIndex, " is not in the scene table");
    return;
  }
  UnloadScene();
  for (auto& step : scenes_[buildIndex].prepare) step();
  BuildScene(buildIndex);
}

void Engine::ActivatePendingScene() {
  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    pendingScene_ = -1;
    LoadSceneNow(idx);
    return;
  }
  if (!pendingAsync_) return;
  auto op = pendingAsync_;
  SceneDef& def = scenes_[op->index_];
  size_t total = def.prepare.size() + 1;
  if (op->step_ < def.prepare.size()) {
    def.prepare[op->step_++]();
    op->progress_ = static_cast<float>(op->step_) / static_cast<float>(total);
    return;
  }
  pendingAsync_.reset();
  UnloadScene();
  BuildScene(op->index_);
  op->progress_ = 1.f;
  op->done_ = true;
}

void Engine::RunOnMainThread(std::function<void()> f) {
  std::lock_guard lock(queueMu_);
  queue_.push_back(std::move(f));
}

// ---------------------------------------------------------------- the frame

// By index: a hook may add a service (the first canvas adds the widget service).
void Engine::ForEachService(void (Service::*hook)()) {
  for (size_t i = 0; i < services_.size(); ++i) (services_[i].second.get()->*hook)();
}

void Engine::RunHook(void (Component::*hook)(), const char* name, bool needsStart) {
  IterationGuard guard(iterating_);
  size_t n = order_.size();
  for (size_t i = 0; i < n && i < order_.size(); ++i) {
    Component* c = LookupComponent(order_[i]);
    if (!c || (needsStart && !c->started_) || !c->isActiveAndEnabled()) continue;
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
    RunHook(&Component::FixedUpdate, "FixedUpdate", true);
    ForEachService(&Service::PhysicsStep);
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  // 6.
  RunHook(&Component::Update, "Update", true);
  // 7.
  ResumeRoutines();
  ForEachService(&Service::AfterRoutines);
  // 8.
  RunHook(&Component::LateUpdate, "LateUpdate", true);
  // 9.
  ProcessRemovals();
  ForEachService(&Service::EndFrame);

  g_current = saved;
}

}  // namespace eng
