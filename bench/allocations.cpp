#include "bench/allocations.h"

#include <execinfo.h>

#include <cstddef>
#include <cstdio>

// Counted where every allocation ends up, malloc and its kin: operator new, the engine's
// own pools and the C library alike. Per thread, so the music synthesised on its own
// thread is not put down to the frame.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {
thread_local unsigned long long t_allocations = 0;
thread_local AllocationTrace* t_trace = nullptr;

void Count() {
  ++t_allocations;
  AllocationTrace* trace = t_trace;
  if (!trace) return;
  t_trace = nullptr;  // backtrace may allocate itself
  if (trace->count < AllocationTrace::kMax) {
    trace->depth[trace->count] = backtrace(trace->frames[trace->count], AllocationTrace::kDepth);
    ++trace->count;
  }
  t_trace = trace;
}
}  // namespace

unsigned long long HeapAllocations() { return t_allocations; }

void ArmAllocationTrace(AllocationTrace* trace) {
  if (trace) {
    void* warm[1];
    backtrace(warm, 1);  // its first call loads the unwinder
    trace->count = 0;
  }
  t_trace = trace;
}

void AllocationTrace::Print(const char* heading) const {
  std::fprintf(stderr, "%s: %d allocation(s)\n", heading, count);
  for (int i = 0; i < count; ++i) {
    std::fprintf(stderr, "-- allocation %d\n", i + 1);
    backtrace_symbols_fd(frames[i], depth[i], 2);
  }
}

extern "C" {
void* malloc(std::size_t n) noexcept {
  Count();
  return __libc_malloc(n);
}
void* calloc(std::size_t k, std::size_t n) noexcept {
  Count();
  return __libc_calloc(k, n);
}
void* realloc(void* p, std::size_t n) noexcept {
  Count();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) noexcept {
  Count();
  return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) noexcept { return memalign(a, n); }
int posix_memalign(void** out, std::size_t a, std::size_t n) noexcept {
  void* p = memalign(a, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
