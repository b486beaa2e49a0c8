// Tasks taken in order from a shared counter by a few threads, which end
// with the tasks: a phase's threads live as long as the phase.
#include "driver/task_runner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace morvane {

void runTasks(unsigned threads, std::span<const std::function<void()>> tasks) {
  if (threads <= 1 || tasks.size() <= 1) {
    for (const std::function<void()>& task : tasks) {
      task();
    }
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();) {
      try {
        tasks[i]();
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) {
          failure = std::current_exception();
        }
        next.store(tasks.size()); // start no further task
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(threads, tasks.size()) - 1;
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break; // no more threads to be had: the ones running do the rest
    }
  }
  work();
  for (std::thread& thread : pool) {
    thread.join();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

unsigned defaultThreadCount() {
  return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace morvane
