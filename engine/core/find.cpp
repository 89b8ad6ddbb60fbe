// Finding scene objects by name, tag or component type, in creation order.
#include "engine/core/engine.h"

namespace eng {

// Gathers root objects sorted by creation order, then walks each tree depth first, parent before
// children, so of several matches the same one is found each time. The searches go through
// non-persistent roots before persistent ones and skip the whole branch below an inactive object.
// Results are refs made from ids, not pointers.
std::vector<ObjectRef> Engine::SceneRoots(bool persistent) const {
  std::vector<const Object*> roots;
  for (uint32_t i = 0; i < objects_.size(); ++i) {
    const Object* o = objects_.At(i).get();
    // A parent id that no longer resolves counts as no parent, so an object that has lost its
    // parent is listed as a root.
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

// Goes in slot order, unsorted, and unlike the searches includes prototypes and inactive objects.
std::vector<ObjectRef> Engine::AllObjects() const {
  std::vector<ObjectRef> out;
  for (uint32_t i = 0; i < objects_.size(); ++i)
    if (const Object* o = objects_.At(i).get(); o && !o->pendingRemoval_) out.push_back(o->ref());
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
  // A std::function rather than auto, since the lambda has to call itself by name.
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

}  // namespace eng
