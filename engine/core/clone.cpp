// Copying templates into the scene: the tree, its components, and the handles inside it
// re-pointed at the copies.
#include "engine/core/engine.h"

#include <unordered_map>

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
    o->MarkMoved();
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

}  // namespace eng
