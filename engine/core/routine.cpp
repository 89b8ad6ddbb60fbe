#include "engine/core/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace eng {

namespace {

// Free blocks by size class (64-byte steps up to 2 KiB); larger frames use the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;

struct FramePool {
  std::vector<void*> free[kClasses];
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) std::free(p);
  }
};

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto& list = Pool().free[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    if (void* p = std::malloc(c * kStep)) return p;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto& list = Pool().free[c];
    if (list.size() < 256) {
      try {
        list.push_back(p);
        return;
      } catch (...) {
      }
    }
  }
  std::free(p);
}

}  // namespace eng
