#pragma once
// Counts heap allocations made through the global operator new in the benchmark binary.
#include <cstdint>

namespace bench_support {

uint64_t AllocationCount();

}  // namespace bench_support
