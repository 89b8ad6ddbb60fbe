// Where objects and components live: the slot tables behind every handle, creating
// objects and attaching components.
#include "engine/core/engine.h"

#include <array>
#include <atomic>

namespace eng {

namespace {

// Under the address sanitizer every component gets fresh memory, so a stale pointer
// still shows up as a use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleComponents = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycleComponents = false;
#else
constexpr bool kRecycleComponents = true;
#endif
#else
constexpr bool kRecycleComponents = true;
#endif

constexpr size_t kStep = 16, kBuckets = 64;  // sizes up to 1 KiB, in 16-byte steps
constexpr size_t kMaxSparePerSize = 256;

// One set of lists per thread, so no lock is needed; a block joins the list of the thread that
// frees it.
struct SpareComponents {
  std::array<std::vector<void*>, kBuckets> free;
  ~SpareComponents();
};
thread_local SpareComponents t_spare;
// Components freed after the lists are gone (static engines at exit) go straight back.
thread_local bool t_spareGone = false;
SpareComponents::~SpareComponents() {
  // Set before the blocks are freed, so later calls on this thread bypass the lists.
  t_spareGone = true;
  for (auto& list : free)
    for (void* p : list) ::operator delete(p);
}

// Rounds up: 40 bytes gives (40 + 15) / 16 = 2 + 1 spare step, bucket 3, whose blocks hold 48
// bytes.
size_t SizeBucket(size_t n) { return (n + kStep - 1) / kStep; }

}  // namespace

void* Component::operator new(std::size_t n) {
  const size_t b = SizeBucket(n);
  if (!kRecycleComponents || b >= kBuckets || t_spareGone) return ::operator new(n);
  auto& list = t_spare.free[b];
  // Allocates the full bucket size, not n, so the block later fits any class of 33 to 48 bytes in
  // bucket 3.
  if (list.empty()) return ::operator new(b* kStep);
  void* p = list.back();
  list.pop_back();
  return p;
}

// The virtual destructor makes n the size of the actual class, so the block returns to the bucket
// it came from.
void Component::operator delete(void* p, std::size_t n) noexcept {
  const size_t b = SizeBucket(n);
  if (kRecycleComponents && b < kBuckets && !t_spareGone) {
    auto& list = t_spare.free[b];
    if (list.size() < kMaxSparePerSize) {
      // Reserving the maximum once means the push_back below never has to grow the list, and so
      // cannot throw out of this noexcept function.
      if (list.capacity() == 0) {
        try {
          list.reserve(kMaxSparePerSize);
        } catch (...) {
          ::operator delete(p);
          return;
        }
      }
      list.push_back(p);
      return;
    }
  }
  ::operator delete(p);
}

uint32_t NextGeneration() {
  static std::atomic<uint32_t> next{1};
  uint32_t g = next.fetch_add(1, std::memory_order_relaxed);
  // Zero is skipped when the counter wraps: after 4294967295 comes 0, and the second fetch gives
  // 1.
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
  // The table takes the pointer while the object stays put on the heap, so o remains valid. A
  // reused object gets a new id here.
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
  // Template components stay out of every order list, so the frame never walks them. A component
  // defining only Update joins order_ and updateOrder_.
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
  // The owner goes in first because AllocComponent reads it. The id is listed before
  // OnComponentAdded, which may run Awake at once, so that Awake can already find this component
  // through its object.
  c->owner_ = id_;
  c->ownerPtr_ = this;
  Id cid = e.AllocComponent(std::move(c));
  components_.push_back(cid);
  e.OnComponentAdded(*this, ref);
  return ref;
}

}  // namespace eng
