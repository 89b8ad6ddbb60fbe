// The object tree: re-parenting (keeping the world placement or the local one),
// children in order, lookups by child name, the root and whole subtrees.
#include <algorithm>
#include <cstddef>

#include "engine/core/engine.h"

namespace eng {

// Keeps the tree as ids on both sides: a child's parent_ and its parent's children_ must change
// together, as SetParent does. Walks look each id up, so one that no longer resolves is skipped,
// or ends the climb to the root.
void Object::SetParent(ObjectRef parentRef, bool worldPositionStays) {
  Object* newParent = parentRef.get();
  if (newParent == this) return;
  for (Object* a = newParent; a; a = LookupObject(a->parent_))
    if (a == this) return;  // would make a cycle
  // Read before the links change, since afterwards these would be worked out from the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (Object* old = LookupObject(parent_)) std::erase(old->children_, id_);
  parent_ = newParent ? newParent->id_ : Id{};
  if (newParent) newParent->children_.push_back(id_);
  MarkMoved();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // World scale 2 under a parent of scale 4 gives local scale 0.5.
    localScale_ = newParent ? SafeDivide(ws, newParent->lossyScale()) : ws;
    MarkMoved();
  }
  Engine::Current().ActiveChanged(*this);
}

void Object::SetSiblingIndex(size_t i) {
  Object* p = LookupObject(parent_);
  if (!p) return;
  std::vector<Id>& c = p->children_;
  std::erase(c, id_);
  // The place is clamped after the erase: with three children, 5 becomes 2, the end.
  c.insert(c.begin() + static_cast<std::ptrdiff_t>(std::min(i, c.size())), id_);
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

void Engine::CollectSubtree(const Object& o, std::vector<Object*>& out) const {
  out.push_back(const_cast<Object*>(&o));
  for (Id ch : o.children_)
    if (Object* c = LookupObject(ch)) CollectSubtree(*c, out);
}

}  // namespace eng
