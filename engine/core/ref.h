#pragma once
// Handles: an index and a generation into the engine's tables. Zero generation is null;
// a handle to a removed object reads null. Dereferencing a null handle throws
// MissingReference, which the engine catches at the callback boundary.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Object;
class Component;

struct Id {
  uint32_t index = 0;
  uint32_t gen = 0;
  bool operator==(const Id&) const = default;
  bool IsNull() const { return gen == 0; }
};

class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

class RefBase;
namespace detail {
// While a template is being copied, every handle copied is recorded here so that
// handles into the template can be re-pointed at the copies.
extern thread_local std::vector<RefBase*>* g_copiedRefs;
}  // namespace detail

class RefBase {
 public:
  enum class Kind : uint8_t { Object, Component };
  RefBase() = default;
  RefBase(Id id, Kind k) : id_(id), kind_(k) {}
  RefBase(const RefBase& o) : id_(o.id_), kind_(o.kind_) { Record(); }
  RefBase(RefBase&& o) noexcept : id_(o.id_), kind_(o.kind_) { Record(); }
  RefBase& operator=(const RefBase&) = default;
  RefBase& operator=(RefBase&&) = default;

  Id id() const { return id_; }
  Kind kind() const { return kind_; }
  void Repoint(Id id) { id_ = id; }

 protected:
  void Record() {
    if (detail::g_copiedRefs && !id_.IsNull()) detail::g_copiedRefs->push_back(this);
  }
  Id id_{};
  Kind kind_ = Kind::Object;
};

Object* LookupObject(Id id);
Component* LookupComponent(Id id);
[[noreturn]] void ThrowMissing(const char* what);

template <class T>
class Ref : public RefBase {
  static constexpr bool kIsObject = std::is_same_v<T, Object>;

 public:
  Ref() : RefBase({}, kIsObject ? Kind::Object : Kind::Component) {}
  Ref(std::nullptr_t) : Ref() {}
  explicit Ref(Id id) : RefBase(id, kIsObject ? Kind::Object : Kind::Component) {}
  Ref(const T* p);  // defined in engine.h
  template <class U>
  requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& o) : Ref(o.id()) {}

  T* get() const {
    if (id_.IsNull()) return nullptr;
    if constexpr (kIsObject) {
      return LookupObject(id_);
    } else {
      return static_cast<T*>(LookupComponent(id_));
    }
  }
  T* operator->() const {
    T* p = get();
    if (!p) ThrowMissing(kIsObject ? "Object" : "Component");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    T* a = get();
    auto* b = o.get();
    if (!a || !b) return !a && !b;
    return id_ == o.id() && kind_ == o.kind();
  }
  void Reset() { id_ = {}; }
};

using ObjectRef = Ref<Object>;

// A checked downcast between component handles; null when the type does not match.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& r) {
  From* p = r.get();
  if (!p) return {};
  To* q = dynamic_cast<To*>(p);
  return q ? Ref<To>(r.id()) : Ref<To>();
}

}  // namespace eng
