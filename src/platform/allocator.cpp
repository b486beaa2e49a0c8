#include "platform/allocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace morvane {

namespace {

// Fewer pools make the threads wait on each other's allocations: with
// four, the output-heavy benchmark set ran some 15 % slower.
constexpr int kAllocatorPools = 8;

// How far a pool grows past what an allocation needs, at most. Each growth
// of a thread's pool changes the process's memory map, which stalls every
// other thread's page faults meanwhile; glibc's default of 128 KiB makes a
// run on every core spend a third of its time in the kernel. A pool also
// keeps that much of what it frees, so the step is a quarter of the input.
constexpr std::size_t kLeastPoolGrowth = std::size_t{128} << 10;
constexpr std::size_t kMostPoolGrowth = std::size_t{32} << 20;

} // namespace

void shareAllocatorPools() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, kAllocatorPools);
#endif
}

void growPoolsFor(std::size_t inputBytes) {
#if defined(__GLIBC__)
  const std::size_t step =
      std::clamp(inputBytes / 4, kLeastPoolGrowth, kMostPoolGrowth);
  mallopt(M_TOP_PAD, static_cast<int>(step));
#else
  (void)inputBytes;
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
  (void)malloc_trim(0);
#endif
}

} // namespace morvane
