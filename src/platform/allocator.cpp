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

// How far a pool grows past what an allocation needs. Each growth of a
// thread's pool changes the process's memory map, which stalls every other
// thread's page faults meanwhile; the default of 128 KiB makes a run on
// every core spend a third of its time in the kernel. Growing 32 MiB at a
// time costs no memory (untouched pages are not resident) and takes the
// 100 MB benchmark set on all cores from about 0.21 s to 0.15 s.
constexpr int kPoolGrowthBytes = 32 << 20;

} // namespace

void shareAllocatorPools() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, kAllocatorPools);
  mallopt(M_TOP_PAD, kPoolGrowthBytes);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
  (void)malloc_trim(0);
#endif
}

} // namespace morvane
