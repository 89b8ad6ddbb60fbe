#pragma once
// Heap allocations made by this thread so far, for benchmarks that report allocations per
// frame.
unsigned long long HeapAllocations();

// Where allocations come from: while a trace is armed on this thread, the call stack of
// each allocation is kept (the first kMax of them), to print when a frame that should
// allocate nothing did. Turn the printed offsets into lines with `addr2line -f -C -i -e
// build/default/bench/barong_bench OFFSET`.
struct AllocationTrace {
  static constexpr int kMax = 16, kDepth = 24;
  void* frames[kMax][kDepth];
  int depth[kMax];
  int count = 0;
  void Print(const char* heading) const;  // to standard error
};
void ArmAllocationTrace(AllocationTrace* trace);  // null disarms
