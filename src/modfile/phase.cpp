// Tasks taken in order from a shared counter by a few threads, which end
// with the phase: a phase's threads live as long as the phase.
#include "modfile/phase.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace morvane {
namespace {

// Lowers `first` to `task` unless it is lower already.
void keepFirst(std::atomic<std::size_t>& first, std::size_t task) {
  std::size_t seen = first.load();
  while (task < seen && !first.compare_exchange_weak(seen, task)) {
  }
}

} // namespace

unsigned ThreadBudget::take(unsigned most) {
  unsigned spare = spare_.load();
  unsigned taken = 0;
  do {
    taken = std::min(spare, most);
  } while (taken > 0 && !spare_.compare_exchange_weak(spare, spare - taken));
  return taken;
}

std::size_t workerCount(unsigned threads, std::size_t taskCount) {
  return std::max<std::size_t>(1, std::min<std::size_t>(threads, taskCount));
}

std::size_t runPhase(Console& live, unsigned threads,
                     std::span<const PhaseTask> tasks, ThreadBudget* budget) {
  const std::size_t count = tasks.size();
  std::size_t workers = workerCount(threads, count);
  if (budget != nullptr && workers > 1) {
    workers = 1 + budget->take(static_cast<unsigned>(workers - 1));
  }
  if (workers <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      if (tasks[i](0, live)) {
        return i;
      }
    }
    return count;
  }
  std::vector<Console> consoles;
  consoles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    consoles.push_back(live.relayableLikeThis());
  }
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> firstEnd{count};
  std::atomic<std::size_t> firstFailure{count};
  std::mutex failureLock;
  std::exception_ptr failure;
  // The tasks whose texts `live` has shown, all of them, in order: the
  // first of the rest prints on it as it goes, once each before it has
  // ended and none ended the run, so that its texts are never kept long.
  std::mutex showing;
  std::vector<char> finished(count, 0);
  std::size_t shown = 0;
  bool stopped = false;
  const auto finish = [&](std::size_t task, bool endsShowing) {
    const std::lock_guard<std::mutex> held(showing);
    finished[task] = endsShowing ? 2 : 1;
    while (!stopped && shown < count && finished[shown] != 0) {
      consoles[shown].replayInto(live);
      stopped = finished[shown] == 2;
      ++shown;
    }
    if (!stopped && shown < count) {
      consoles[shown].relayTo(live); // again when it is relayed already
    }
  };
  consoles.front().relayTo(live);
  const auto work = [&](std::size_t worker) {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      if (firstEnd.load() < i) {
        continue; // a task before it ended the run
      }
      bool ends = false;
      try {
        if (tasks[i](worker, consoles[i])) {
          keepFirst(firstEnd, i);
          ends = true;
        }
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (i < firstFailure.load()) {
          failure = std::current_exception();
          firstFailure.store(i);
        }
        next.store(count); // start no further task
        ends = true;
      }
      finish(i, ends);
    }
  };
  const auto helper = [&](std::size_t worker) {
    work(worker);
    if (budget != nullptr) {
      budget->giveBack(1); // for a task still running to take
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(workers - 1);
  for (std::size_t worker = 1; worker < workers; ++worker) {
    try {
      pool.emplace_back(helper, worker);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones running do the rest.
      if (budget != nullptr) {
        budget->giveBack(static_cast<unsigned>(workers - worker));
      }
      break;
    }
  }
  work(0);
  for (std::thread& thread : pool) {
    thread.join();
  }
  // Tasks start in order, so every task before the last shown has ended.
  const std::size_t end = firstEnd.load();
  const bool failed = firstFailure.load() < end;
  const std::size_t last = failed ? firstFailure.load() : end;
  for (std::size_t i = 0; i < count && i <= last; ++i) {
    consoles[i].replayInto(live);
  }
  if (failed) {
    std::rethrow_exception(failure);
  }
  return end;
}

unsigned defaultThreadCount() {
  return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace morvane
