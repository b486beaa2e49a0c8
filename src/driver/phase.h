// One phase of a run: its tasks, run side by side, and their console texts
// printed afterwards in the order of a one-thread run; covered by
// tests/driver/phase_test.cpp.
#ifndef DRIVER_PHASE_H_
#define DRIVER_PHASE_H_

#include "modfile/line_parts.h"
#include "platform/console.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace morvane {

/// The tasks of a phase, each printing on a console of its own.
class Phase {
public:
  /// A phase whose texts end on `live`, run on `threads` threads.
  Phase(Console& live, unsigned threads) : live_(live), threads_(threads) {}

  /// Adds a task, which prints on the console that it is given.
  void add(std::function<void(Console&)> task) {
    tasks_.push_back(std::move(task));
  }

  /// Runs every task. With one thread they run in the order added and print
  /// on the live console, as they go; otherwise side by side, each keeping
  /// its texts (and key waits) on a console of its own until replay(). When
  /// a task throws (running out of memory), the texts of the tasks before
  /// it and what it printed itself are shown, as one thread would have
  /// shown them, and the exception goes on.
  void run();

  /// Prints the kept texts of the tasks before `end`, in the order they
  /// were added, their key waits where they stand; nothing with one thread,
  /// whose tasks printed as they went.
  void replay(std::size_t end);

  /// Prints the kept texts of every task.
  void replay() { replay(tasks_.size()); }

private:
  Console& live_;
  unsigned threads_;
  std::vector<std::function<void(Console&)>> tasks_;
  std::vector<Console> consoles_;
  std::vector<char> finished_; // one flag per task, set when it returned
};

/// The first of a phase's tasks that ended the run, as its tasks on any
/// thread find it. A task after it has nothing left to do; one before it
/// still runs whole, as on one thread, even when it starts only after the
/// later one has ended.
class FirstEnd {
public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  /// Notes that task `task` ended the run.
  void endAt(std::size_t task) {
    std::size_t first = first_.load();
    while (task < first && !first_.compare_exchange_weak(first, task)) {
    }
  }

  /// True when a task before `task` ended the run.
  [[nodiscard]] bool before(std::size_t task) const {
    return first_.load() < task;
  }

  /// The first task that ended the run; kNone when none did.
  [[nodiscard]] std::size_t task() const { return first_.load(); }

private:
  std::atomic<std::size_t> first_{kNone};
};

/// The parts of one file, loaded side by side on `threads` threads (the
/// loading task's among them) as a phase of their own; with one thread, one
/// part.
PartRunner partsOnThreads(unsigned threads);

} // namespace morvane

#endif // DRIVER_PHASE_H_
