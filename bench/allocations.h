#pragma once
// Heap allocations made by this process so far (operator new is counted in the whole
// benchmark binary), for benchmarks that report allocations per frame.
unsigned long long HeapAllocations();
