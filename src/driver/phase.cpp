// A phase's tasks on the task runner, with a kept console each.
#include "driver/phase.h"

#include "driver/task_runner.h"

#include <algorithm>

namespace morvane {

void Phase::run() {
  if (threads_ <= 1) {
    for (const std::function<void(Console&)>& task : tasks_) {
      task(live_);
    }
    return;
  }
  consoles_.clear();
  consoles_.reserve(tasks_.size());
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    consoles_.push_back(live_.keptLikeThis());
  }
  finished_.assign(tasks_.size(), 0);
  std::vector<std::function<void()>> runs;
  runs.reserve(tasks_.size());
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    runs.emplace_back([this, i] {
      tasks_[i](consoles_[i]);
      finished_[i] = 1;
    });
  }
  try {
    runTasks(threads_, runs);
  } catch (...) {
    // Tasks start in the order added, so every one before the first that
    // did not finish has ended; its own texts end what is shown.
    std::size_t end = 0;
    while (end < finished_.size() && finished_[end] != 0) {
      ++end;
    }
    replay(std::min(end + 1, consoles_.size()));
    throw;
  }
}

void Phase::replay(std::size_t end) {
  for (std::size_t i = 0; i < end && i < consoles_.size(); ++i) {
    consoles_[i].replayInto(live_);
  }
  consoles_.clear();
}

PartRunner partsOnThreads(unsigned threads) {
  PartRunner runner;
  if (threads <= 1) {
    return runner;
  }
  runner.parts = threads;
  runner.run = [threads](Console& console, std::size_t count,
                         const PartTask& task) {
    Phase phase(console, threads);
    FirstEnd end;
    for (std::size_t i = 0; i < count; ++i) {
      phase.add([&, i](Console& out) {
        if (!task(i, out)) {
          end.endAt(i);
        }
      });
    }
    phase.run();
    phase.replay(end.task() == FirstEnd::kNone ? count : end.task() + 1);
  };
  return runner;
}

} // namespace morvane
