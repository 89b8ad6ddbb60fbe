// Removal: objects marked during the frame go at its end, children with their parent;
// OnDisable, then OnDestroy, then the slots are freed and their handles read null.
#include "engine/core/engine.h"

#include <algorithm>

namespace eng {

void Engine::Destroy(ObjectRef ref) {
  Object* o = ref.get();
  if (!o || o->pendingRemoval_) return;
  if (o->prototype_) {
    DestroyImmediate(ref);
    return;
  }
  MarkForRemoval(*o);
}

void Engine::DestroyImmediate(ObjectRef ref) {
  Object* o = ref.get();
  if (!o) return;
  MarkForRemoval(*o);
  ProcessRemovals();
}

void Engine::MarkForRemoval(Object& o) {
  ScratchLease lease(*this);
  Scratch& sc = lease.get();
  CollectSubtree(o, sc.sub);
  for (Object* s : sc.sub) s->pendingRemoval_ = true;
  removals_.push_back(o.id_);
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
  for (Id cid : o.components_)
    if (comps_.Remove(cid)) orderDirty_ = true;
  // The storage is kept for the next object, lists' room included: a recycled chunk
  // makes as many objects as it freed.
  std::unique_ptr<Object> kept;
  if (spareObjects_.size() < kMaxSpareObjects) kept = std::move(*objects_.Find(o.id_));
  objects_.Remove(o.id_);
  --liveObjects_;
  if (kept) {
    kept->Clear();
    spareObjects_.push_back(std::move(kept));
  }
}

void Engine::ProcessRemovals() {
  // Hooks below may remove or copy more: each pass has its own scratch lists, so a
  // chunk emptied mid-run costs no allocation per object.
  while (!removals_.empty()) {
    ScratchLease lease(*this);
    Scratch& sc = lease.get();
    // By handle: a hook of an earlier pass may have removed one of these already, with
    // the subtree it was in.
    sc.ids.swap(removals_);
    for (Id rid : sc.ids) {
      Object* o = LookupObject(rid);
      if (!o) continue;
      if (Object* p = LookupObject(o->parent_)) std::erase(p->children_, rid);
      o->parent_ = {};
      o->MarkMoved();
      sc.sub.clear();
      CollectSubtree(*o, sc.sub);
      sc.comps.clear();
      for (Object* s : sc.sub) sc.comps.push_back(s->id_);
      for (Id id : sc.comps)
        if (Object* s = LookupObject(id)) CallDisable(*s);
      for (Id id : sc.comps) {
        Object* s = LookupObject(id);
        if (!s) continue;
        ScratchLease inner(*this);
        std::vector<Id>& comps = inner.get().comps;
        comps.assign(s->components_.begin(), s->components_.end());
        for (Id cid : comps) {
          Component* c = LookupComponent(cid);
          if (!c || c->destroyed_) continue;
          c->destroyed_ = true;
          StopRoutinesOf(cid);
          if (c->awoken_) Invoke(*c, "OnDestroy", [](Component& x) { x.OnDestroy(); });
        }
      }
      for (Id id : sc.comps)
        if (Object* s = LookupObject(id)) FreeObject(*s);
    }
  }
  if (orderDirty_ && iterating_ == 0) {
    for (auto* list : {&order_, &fixedOrder_, &updateOrder_, &lateOrder_})
      std::erase_if(*list, [this](Id id) { return LookupComponent(id) == nullptr; });
    orderDirty_ = false;
  }
}

}  // namespace eng
