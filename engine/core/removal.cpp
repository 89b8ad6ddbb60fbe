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
  for (Id cid : o.components_)
    if (comps_.Remove(cid)) orderDirty_ = true;
  objects_.Remove(o.id_);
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
      o->MarkMoved();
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
    for (auto* list : {&order_, &fixedOrder_, &updateOrder_, &lateOrder_})
      std::erase_if(*list, [this](Id id) { return LookupComponent(id) == nullptr; });
    orderDirty_ = false;
  }
}

}  // namespace eng
