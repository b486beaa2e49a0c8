// Runs a phase's tasks on several threads, or inline on one; covered by
// tests/driver/phase_test.cpp.
#ifndef DRIVER_TASK_RUNNER_H_
#define DRIVER_TASK_RUNNER_H_

#include <functional>
#include <span>

namespace morvane {

/// Runs every task once, each on one of `threads` threads (the calling one
/// among them), and returns when all have ended. With one thread no thread
/// is made: the tasks run in order on the calling one. The tasks must not
/// share what they change. An exception that a task throws (running out of
/// memory) is thrown again here once every started task has ended, and
/// tasks not yet started are then not run.
void runTasks(unsigned threads, std::span<const std::function<void()>> tasks);

/// The number of threads to use when none is asked for: every hardware
/// thread, at least one.
unsigned defaultThreadCount();

} // namespace morvane

#endif // DRIVER_TASK_RUNNER_H_
