// The one way a run does work side by side: a phase of tasks on a few
// threads, their console texts shown in the order of a one-thread run;
// covered by tests/modfile/phase_test.cpp.
#ifndef MODFILE_PHASE_H_
#define MODFILE_PHASE_H_

#include "platform/console.h"

#include <atomic>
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

/// The threads that a run may have at once, shared by a phase and the
/// phases that its tasks run: a phase takes the spare ones when it starts,
/// and each of its threads is given back once it finds no task left, for a
/// task still running to take.
class ThreadBudget {
public:
  /// A budget of `threads` threads, the calling one among them.
  explicit ThreadBudget(unsigned threads)
      : spare_(threads > 1 ? threads - 1 : 0) {}
  ThreadBudget(const ThreadBudget&) = delete;
  ThreadBudget& operator=(const ThreadBudget&) = delete;

  /// Takes up to `most` of the spare threads; returns how many it took.
  unsigned take(unsigned most);

  /// Gives `count` threads back.
  void giveBack(unsigned count) { spare_.fetch_add(count); }

private:
  std::atomic<unsigned> spare_;
};

/// Runs the tasks up to the first that ends the run, on `threads` threads
/// (the calling one among them) and shows their texts on `live` as one
/// thread would have shown them: each task's in turn, its key waits where
/// they stand, none after the first task that ended the run. With one
/// thread no thread is made and each task prints on `live` as it goes;
/// otherwise each prints on a console of its own, which keeps its texts
/// until every task before it has ended, none ending the run, and from
/// then on hands each on to `live` as it comes (the first task still
/// running keeps nothing). A task that starts after a later one ended the run
/// still runs when it comes before it, as it would on one thread. Returns the
/// index of the first task that ended the run, or the number of tasks. When a
/// task throws (running out of memory), no further task is started, the
/// texts of the tasks before it and its own are shown, and the exception
/// goes on once the running tasks have ended. With a `budget`, the threads
/// beyond the calling one come from it, and each goes back to it when it
/// has no more tasks.
std::size_t runPhase(Console& live, unsigned threads,
                     std::span<const PhaseTask> tasks,
                     ThreadBudget* budget = nullptr);

/// The number of threads to use when none is asked for: every hardware
/// thread, at least one.
unsigned defaultThreadCount();

} // namespace morvane

#endif // MODFILE_PHASE_H_
