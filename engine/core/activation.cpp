// Live and asleep: Awake and OnEnable when a component or subtree comes to life,
// OnDisable when it goes dark, and the scene build that holds the hooks back until the
// set-up values are in.
#include "engine/core/engine.h"

namespace eng {

Object& Component::object() const {
  Object* o = LookupObject(owner_);
  if (!o) ThrowMissing("Object");
  return *o;
}

// The new flag is stored even when no hook can run. Before Awake that is all that happens, and
// AwakenComponent reads the flag later.
void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Object* o = LookupObject(owner_);
  if (!o || o->isPrototype() || !awoken_) return;
  Engine& eng = Engine::Current();
  if (e && o->activeInHierarchy() && !enabledCalled_) {
    // Set before the hook runs, so a hook that toggles the component again sees the new state, and
    // OnEnable and OnDisable stay in pairs.
    enabledCalled_ = true;
    eng.Invoke(*this, "OnEnable", [](Component& c) { c.OnEnable(); });
  } else if (!e && enabledCalled_) {
    enabledCalled_ = false;
    eng.Invoke(*this, "OnDisable", [](Component& c) { c.OnDisable(); });
  }
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().ActiveChanged(*this);
}

// Updates flags only and runs no hooks; ActiveChanged compares the flags before and after to pick
// them. A child with activeSelf_ false stays dark under a live parent, and so does everything
// below it.
void Object::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Id ch : children_)
    if (Object* o = LookupObject(ch)) o->RefreshActive(activeInHierarchy_);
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
  // Awake may free the component, so the id is copied first and looked up again before c is
  // touched.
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

Engine::Scratch& Engine::ScratchLease::get() { return *e.scratch_[static_cast<size_t>(depth)]; }
Engine::ScratchLease::ScratchLease(Engine& eng) : e(eng), depth(eng.scratchDepth_++) {
  // Each Scratch sits behind its own pointer, so growing this vector for a nested lease leaves the
  // outer lease's lists where they are. Clearing them keeps their capacity for the next use.
  if (e.scratch_.size() <= static_cast<size_t>(depth))
    e.scratch_.push_back(std::make_unique<Scratch>());
  Scratch& s = get();
  s.sub.clear();
  s.before.clear();
  s.ids.clear();
  s.comps.clear();
  s.refs.clear();
  s.tree.clear();
  s.objMap.clear();
  s.compMap.clear();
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
  // Hooks below may free objects, so the walk goes by id. Entry i of ids still matches entry i of
  // before.
  for (Object* s : sc.sub) sc.ids.push_back(s->id_);
  for (size_t i = 0; i < sc.ids.size(); ++i) {
    Object* s = LookupObject(sc.ids[i]);
    if (!s || s->pendingRemoval_) continue;
    if (sc.before[i] && !s->activeInHierarchy_) {
      CallDisable(*s);
    } else if (!sc.before[i] && s->activeInHierarchy_) {
      // Ids are copied because Awake may add components to s. Each object appends its own range:
      // three components take 0 to 2, and the next object starts at 3.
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
    // Routines stop even for a component whose OnEnable never ran. enabled_ is left alone, so
    // switching the object back on calls OnEnable again.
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
  // Only the outermost scope gets here. Pointers become ids before the first hook, since a hook
  // may free a component still waiting its turn.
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

}  // namespace eng
