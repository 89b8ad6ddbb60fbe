#pragma once
// The table behind every handle (objects, components, routines): a slot index and a
// generation. Generations come from one counter for the whole process, so a handle never
// matches anything but its own target: not after a removal, and not in a later engine
// either (static instance handles outlive the engine of the test or run that set them).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

uint32_t NextGeneration();  // never 0: a zero generation is the null handle

template <class T>
class SlotTable {
 public:
  // The slot freed last is used first, so walks over the table keep a stable order.
  Id Add(T value) {
    uint32_t idx;
    if (!free_.empty()) {
      idx = free_.back();
      free_.pop_back();
    } else {
      idx = size();
      slots_.emplace_back();
    }
    Slot& s = slots_[idx];
    s.gen = NextGeneration();
    s.value = std::move(value);
    return {idx, s.gen};
  }

  T* Find(Id id) {
    if (id.gen == 0 || id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.gen == id.gen ? &s.value : nullptr;
  }
  const T* Find(Id id) const { return const_cast<SlotTable*>(this)->Find(id); }

  // The slot is free (no handle matches it) before the value is destroyed, so
  // destructors that look themselves up find nothing.
  bool Remove(Id id) {
    T* v = Find(id);
    if (!v) return false;
    [[maybe_unused]] T gone = std::exchange(*v, T{});
    slots_[id.index].gen = 0;
    free_.push_back(id.index);
    return true;
  }

  // Walking by index: the table may grow during the walk.
  uint32_t size() const { return static_cast<uint32_t>(slots_.size()); }
  bool Live(uint32_t i) const { return slots_[i].gen != 0; }
  Id IdAt(uint32_t i) const { return {i, slots_[i].gen}; }
  T& At(uint32_t i) { return slots_[i].value; }
  const T& At(uint32_t i) const { return slots_[i].value; }

  void reserve(size_t n) { slots_.reserve(n); }
  void clear() {
    slots_.clear();
    free_.clear();
  }

 private:
  struct Slot {
    T value{};
    uint32_t gen = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace eng
