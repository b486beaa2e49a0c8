// How the C library's allocator serves the run's threads.
#ifndef PLATFORM_ALLOCATOR_H_
#define PLATFORM_ALLOCATOR_H_

#include <cstddef>

namespace morvane {

/// Lets every thread of the run share a few memory pools of the C
/// library's allocator. glibc's allocator gives each new thread a pool of
/// its own, up to eight per core; what one task frees then stays in its
/// thread's pool, out of reach of the others, and a run on every core
/// peaks a tenth or more above a run on one thread. Eight pools keep the
/// speed of one per thread. Elsewhere this does nothing. Call it before
/// any thread starts.
void shareAllocatorPools();

/// Lets the pools grow in steps sized to a run of `inputBytes` of input
/// (up to 32 MiB), so that threads that allocate side by side seldom wait
/// on a change of the process's memory map. Elsewhere this does nothing.
void growPoolsFor(std::size_t inputBytes);

/// Hands the pages that the run's memory pools hold free back to the
/// system. Elsewhere this does nothing.
void releaseFreeMemory();

} // namespace morvane

#endif // PLATFORM_ALLOCATOR_H_
