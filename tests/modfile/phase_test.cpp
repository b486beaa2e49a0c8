#include "modfile/phase.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(RunPhase, RunsEveryTaskOnceOnAWorkerOfItsOwn) {
  for (const unsigned threads : {1u, 2u, 7u, 64u}) {
    SCOPED_TRACE(threads);
    const std::size_t workers = workerCount(threads, 100);
    EXPECT_EQ(workers, std::min<std::size_t>(threads, 100));
    std::vector<int> runs(100, 0);
    // No two tasks hold a worker at once.
    std::vector<std::atomic<int>> busy(workers);
    std::atomic<bool> shared{false};
    std::vector<PhaseTask> tasks;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      tasks.emplace_back([&, i](std::size_t worker, Console&) {
        EXPECT_LT(worker, workers);
        if (busy[worker].fetch_add(1) != 0) {
          shared = true;
        }
        ++runs[i];
        busy[worker].fetch_sub(1);
        return false;
      });
    }
    Console live;
    EXPECT_EQ(runPhase(live, threads, tasks), tasks.size());
    EXPECT_EQ(runs, std::vector<int>(100, 1));
    EXPECT_FALSE(shared.load());
  }
  EXPECT_EQ(workerCount(8, 0), 1u);
}

// Tasks that print their number, a key wait among them; every thread
// count shows the same texts in the order of the tasks.
TEST(RunPhase, ShowsEveryTasksTextsInTheOrderOfTheTasks) {
  for (const unsigned threads : {1u, 3u, 16u}) {
    SCOPED_TRACE(threads);
    std::vector<PhaseTask> tasks;
    for (int i = 0; i < 20; ++i) {
      tasks.emplace_back([i](std::size_t, Console& out) {
        out.out(std::to_string(i));
        if (i % 7 == 3) {
          out.err(std::string("e").append(std::to_string(i)));
          out.waitForKey();
        }
        out.out(",");
        return false;
      });
    }
    Console live;
    (void)runPhase(live, threads, tasks);
    EXPECT_EQ(live.allText(), "0,1,2,3e3,4,5,6,7,8,9,10e10,11,12,13,14,15,16,"
                              "17e17,18,19,");
    EXPECT_EQ(live.errText(), "e3e10e17");
    EXPECT_EQ(live.keyWaits(), 3);
  }
}

TEST(RunPhase, ShowsWhatCameBeforeATaskThatThrewAndItsOwnStart) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::vector<PhaseTask> tasks;
    for (int i = 0; i < 6; ++i) {
      tasks.emplace_back([i](std::size_t, Console& out) -> bool {
        out.out(std::to_string(i));
        if (i == 2) {
          throw std::bad_alloc();
        }
        out.out(";");
        return false;
      });
    }
    Console live;
    EXPECT_THROW((void)runPhase(live, threads, tasks), std::bad_alloc);
    EXPECT_EQ(live.outText(), "0;1;2");
  }
}

// A task that ends the run: the texts end with its own, and the tasks
// after it do nothing that counts; one that throws after it is no failure,
// since one thread would never have run it.
TEST(RunPhase, EndsWithTheFirstTaskThatEndsTheRun) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::vector<PhaseTask> tasks;
    for (int i = 0; i < 6; ++i) {
      tasks.emplace_back([i](std::size_t, Console& out) -> bool {
        out.out(std::to_string(i));
        if (i == 4) {
          throw std::bad_alloc();
        }
        return i == 2 || i == 3;
      });
    }
    Console live;
    EXPECT_EQ(runPhase(live, threads, tasks), 2u);
    EXPECT_EQ(live.outText(), "012");
  }
}

// A task that starts only after a later one ended the run still runs and
// shows its texts, as it would have before it on one thread.
TEST(RunPhase, LetsTheTasksBeforeTheEarliestEndRun) {
  std::mutex lock;
  std::condition_variable changed;
  bool secondEnded = false;
  std::vector<PhaseTask> tasks;
  tasks.emplace_back([&](std::size_t, Console& out) {
    std::unique_lock<std::mutex> held(lock);
    changed.wait_for(held, std::chrono::seconds(10),
                     [&] { return secondEnded; });
    out.out("0");
    return false;
  });
  tasks.emplace_back([&](std::size_t, Console& out) {
    out.out("1");
    const std::lock_guard<std::mutex> held(lock);
    secondEnded = true;
    changed.notify_all();
    return true;
  });
  tasks.emplace_back([&](std::size_t, Console& out) {
    out.out("2");
    return false;
  });
  Console live;
  EXPECT_EQ(runPhase(live, 2, tasks), 1u);
  EXPECT_EQ(live.outText(), "01");
}

// The first task still running prints straight on the phase's console, so
// that what it prints is not kept; a later one keeps its texts until then.
TEST(RunPhase, PrintsTheFirstUnfinishedTasksTextsAsTheyCome) {
  std::mutex lock;
  std::condition_variable changed;
  bool laterPrinted = false;
  std::vector<PhaseTask> tasks;
  tasks.emplace_back([&](std::size_t, Console& out) {
    std::unique_lock<std::mutex> held(lock);
    changed.wait_for(held, std::chrono::seconds(10),
                     [&] { return laterPrinted; });
    out.out("0");
    out.waitForKey();
    EXPECT_EQ(out.allText(), "");
    EXPECT_EQ(out.keyWaits(), 0);
    return false;
  });
  tasks.emplace_back([&](std::size_t, Console& out) {
    out.out("1");
    EXPECT_EQ(out.allText(), "1");
    const std::lock_guard<std::mutex> held(lock);
    laterPrinted = true;
    changed.notify_all();
    return false;
  });
  Console live;
  EXPECT_EQ(runPhase(live, 2, tasks), 2u);
  EXPECT_EQ(live.outText(), "01");
  EXPECT_EQ(live.keyWaits(), 1);
}

} // namespace
} // namespace morvane
