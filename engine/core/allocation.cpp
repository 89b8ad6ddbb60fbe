// Where objects and components live: the slot tables behind every handle, creating
// objects and attaching components.
#include "engine/core/engine.h"

#include <atomic>

namespace eng {

uint32_t NextGeneration() {
  static std::atomic<uint32_t> next{1};
  uint32_t g = next.fetch_add(1, std::memory_order_relaxed);
  return g ? g : next.fetch_add(1, std::memory_order_relaxed);
}

Object& Engine::CreateObject(const std::string& name, bool prototype) {
  std::unique_ptr<Object> made;
  if (spareObjects_.empty()) {
    made = std::make_unique<Object>();
  } else {
    made = std::move(spareObjects_.back());
    spareObjects_.pop_back();
  }
  Object& o = *made;
  o.id_ = objects_.Add(std::move(made));
  o.name = name;
  o.prototype_ = prototype;
  o.order_ = nextOrder_++;
  ++liveObjects_;
  return o;
}

Id Engine::AllocComponent(std::unique_ptr<Component> c) {
  Component& added = *c;
  const bool prototype = c->ownerPtr_->prototype_;  // attached before it is stored
  Id id = added.id_ = comps_.Add(std::move(c));
  if (!prototype) {
    order_.push_back(id);
    const uint8_t hooks = added.FrameHooks();
    if (hooks & Component::kFixedUpdate) fixedOrder_.push_back(id);
    if (hooks & Component::kUpdate) updateOrder_.push_back(id);
    if (hooks & Component::kLateUpdate) lateOrder_.push_back(id);
  }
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

}  // namespace eng
