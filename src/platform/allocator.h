// How the C library's allocator serves the run's threads.
#ifndef PLATFORM_ALLOCATOR_H_
#define PLATFORM_ALLOCATOR_H_

namespace morvane {

/// Lets every thread of the run share a few memory pools of the C
/// library's allocator. glibc's allocator gives each new thread a pool of
/// its own, up to eight per core; what one task frees then stays in its
/// thread's pool, out of reach of the others, and a run on every core
/// peaks a tenth or more above a run on one thread. Eight pools keep the
/// speed of one per thread; each pool grows in large steps, so that the
/// threads seldom wait on a change of the memory map. Elsewhere this does
/// nothing. Call it before any thread starts.
void shareAllocatorPools();

/// Hands the pages that the run's memory pools hold free back to the
/// system. Elsewhere this does nothing.
void releaseFreeMemory();

} // namespace morvane

#endif // PLATFORM_ALLOCATOR_H_
