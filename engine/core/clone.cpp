// Copying templates into the scene: the tree, its components, and the handles inside it
// re-pointed at the copies.
#include "engine/core/engine.h"

#include <algorithm>

namespace eng {

namespace detail {
thread_local std::vector<RefBase*>* g_copiedRefs = nullptr;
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
    copy->ownerPtr_ = &o;
    o.components_.push_back(AllocComponent(std::move(copy)));
  }
  // By index: copying runs no hooks, so the template's children stay as they are.
  for (size_t i = 0; i < src.children_.size(); ++i)
    if (Object* c = LookupObject(src.children_[i])) CloneTree(*c, ObjectRef(newId));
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
  // pointed inside the original at their copies. The lists are the engine's scratch:
  // copying a template mid-run should not cost an allocation per node.
  size_t firstComp = order_.size();
  ScratchLease lease(*this);
  Scratch& sc = lease.get();
  auto key = [](Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.gen; };
  CollectSubtree(*src, sc.sub);
  auto* saved = detail::g_copiedRefs;
  detail::g_copiedRefs = &sc.refs;
  ObjectRef root;
  try {
    root = CloneTree(*src, {});
  } catch (...) {
    detail::g_copiedRefs = saved;
    throw;
  }
  detail::g_copiedRefs = saved;
  CollectSubtree(*root.get(), sc.tree);
  for (size_t i = 0; i < sc.sub.size() && i < sc.tree.size(); ++i) {
    sc.objMap.emplace_back(key(sc.sub[i]->id_), sc.tree[i]->id_);
    const auto& from = sc.sub[i]->components_;
    const auto& to = sc.tree[i]->components_;
    for (size_t k = 0; k < from.size() && k < to.size(); ++k)
      sc.compMap.emplace_back(key(from[k]), to[k]);
  }
  auto byKey = [](const std::pair<uint64_t, Id>& a, const std::pair<uint64_t, Id>& b) {
    return a.first < b.first;
  };
  std::sort(sc.objMap.begin(), sc.objMap.end(), byKey);
  std::sort(sc.compMap.begin(), sc.compMap.end(), byKey);
  for (RefBase* r : sc.refs) {
    auto& m = r->kind() == RefBase::Kind::Object ? sc.objMap : sc.compMap;
    const std::pair<uint64_t, Id> probe{key(r->id()), Id{}};
    auto it = std::lower_bound(m.begin(), m.end(), probe, byKey);
    if (it != m.end() && it->first == probe.first) r->Repoint(it->second);
  }
  Object* o = root.get();
  if (parent) {
    o->parent_ = parent->id_;
    parent->children_.push_back(o->id_);
    o->MarkMoved();
  }
  o->SetPosition(pos);
  o->SetRotation(rot);
  Object* p = LookupObject(o->parent_);
  o->RefreshActive(p ? p->activeInHierarchy_ : true);
  sc.ids.assign(order_.begin() + static_cast<long>(firstComp), order_.end());
  for (Id cid : sc.ids) {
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

}  // namespace eng
