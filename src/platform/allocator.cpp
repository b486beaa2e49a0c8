#include "platform/allocator.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace morvane {

namespace {

// Fewer pools make the threads wait on each other's allocations: with
// four, the output-heavy benchmark set ran some 15 % slower.
constexpr int kAllocatorPools = 8;

} // namespace

void shareAllocatorPools() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, kAllocatorPools);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
  (void)malloc_trim(0);
#endif
}

} // namespace morvane
