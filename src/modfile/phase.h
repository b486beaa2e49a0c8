// The one way a run does work side by side: a phase of tasks on a few
// threads, their console texts shown in the order of a one-thread run;
// covered by tests/modfile/phase_test.cpp.
#ifndef MODFILE_PHASE_H_
#define MODFILE_PHASE_H_

#include "platform/console.h"

#include <cstddef>
#include <functional>
#include <span>

namespace morvane {

/// One task of a phase. It runs as worker `worker` (below the phase's
/// workerCount, and never as two tasks at once, so it may use that worker's
/// scratch), prints on `console`, and returns true when it ended the run:
/// then the tasks after it have nothing to do.
using PhaseTask = std::function<bool(std::size_t worker, Console& console)>;

/// How many workers a phase of `taskCount` tasks has on `threads` threads:
/// the range of the worker index that its tasks are given.
std::size_t workerCount(unsigned threads, std::size_t taskCount);

/// Runs the tasks up to the first that ends the run, on `threads` threads
/// (the calling one among them) and shows their texts on `live` as one
/// thread would have shown them: each task's in turn, its key waits where
/// they stand, none after the first task that ended the run. With one
/// thread no thread is made and each task prints on `live` as it goes;
/// otherwise each prints on a console of its own, shown once all have
/// ended. A task that starts after a later one ended the run still runs
/// when it comes before it, as it would on one thread. Returns the index
/// of the first task that ended the run, or the number of tasks. When a
/// task throws (running out of memory), no further task is started, the
/// texts of the tasks before it and its own are shown, and the exception
/// goes on once the running tasks have ended.
std::size_t runPhase(Console& live, unsigned threads,
                     std::span<const PhaseTask> tasks);

/// The number of threads to use when none is asked for: every hardware
/// thread, at least one.
unsigned defaultThreadCount();

} // namespace morvane

#endif // MODFILE_PHASE_H_
