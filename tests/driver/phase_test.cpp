#include "driver/phase.h"
#include "driver/task_runner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(RunTasks, RunsEveryTaskOnceOnAnyNumberOfThreads) {
  for (const unsigned threads : {1u, 2u, 7u, 64u}) {
    SCOPED_TRACE(threads);
    std::vector<int> runs(100, 0);
    std::vector<std::function<void()>> tasks;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Each task touches its own element, so plain ints need no lock; a task run twice would
      // leave 2 there.
      tasks.emplace_back([&runs, i] { ++runs[i]; });
    }
    runTasks(threads, tasks);
    EXPECT_EQ(runs, std::vector<int>(100, 1));
  }
}

TEST(RunTasks, ThrowsATasksExceptionAfterTheOthersEnd) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::atomic<int> finished{0};
    std::vector<std::function<void()>> tasks;
    for (int i = 0; i < 8; ++i) {
      tasks.emplace_back([&finished, i] {
        if (i == 3) {
          throw std::bad_alloc();
        }
        ++finished;
      });
    }
    // The exception starts inside a task, perhaps on another thread, and must reach the caller
    // with its type.
    EXPECT_THROW(runTasks(threads, tasks), std::bad_alloc);
    // Every task before the one that threw has run; none after it needs to.
    EXPECT_GE(finished.load(), 3);
  }
}

// Tasks that print their number, a key wait among them; every thread
// count shows the same texts in the order of the tasks.
TEST(Phase, ShowsEveryTasksTextsInTheOrderAdded) {
  for (const unsigned threads : {1u, 3u, 16u}) {
    SCOPED_TRACE(threads);
    Console live;
    Phase phase(live, threads);
    for (int i = 0; i < 20; ++i) {
      phase.add([i](Console& out) {
        out.out(std::to_string(i));
        // Picks tasks 3, 10 and 17, which gives the three key waits; the error text falls between
        // the number and its comma, as in "3e3,".
        if (i % 7 == 3) {
          out.err(std::string("e").append(std::to_string(i)));
          out.waitForKey();
        }
        out.out(",");
      });
    }
    phase.run();
    phase.replay();
    EXPECT_EQ(live.allText(), "0,1,2,3e3,4,5,6,7,8,9,10e10,11,12,13,14,15,16,"
                              "17e17,18,19,");
    EXPECT_EQ(live.errText(), "e3e10e17");
    EXPECT_EQ(live.keyWaits(), 3);
  }
}

TEST(Phase, ShowsWhatCameBeforeATaskThatThrewAndItsOwnStart) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    Console live;
    Phase phase(live, threads);
    for (int i = 0; i < 6; ++i) {
      phase.add([i](Console& out) {
        out.out(std::to_string(i));
        if (i == 2) {
          throw std::bad_alloc();
        }
        out.out(";");
      });
    }
    EXPECT_THROW(phase.run(), std::bad_alloc);
    // run() has shown the texts by the time it throws, without a replay(): tasks 0 and 1 whole,
    // the "2" printed before the throw, and nothing from tasks 3 to 5 even if a thread had run
    // them.
    EXPECT_EQ(live.outText(), "0;1;2");
  }
}

TEST(Phase, ShowsOnlyTheTasksBeforeAnEnd) {
  Console live;
  Phase phase(live, 4);
  for (int i = 0; i < 6; ++i) {
    phase.add([i](Console& out) { out.out(std::to_string(i)); });
  }
  phase.run();
  // Shows the first three tasks, 0 to 2, though six were added.
  phase.replay(3);
  EXPECT_EQ(live.outText(), "012");
}

// A task that starts only after a later one ended the run still runs,
// as it would have before it on one thread; the earliest end is the one
// kept, whichever order the ends come in.
TEST(FirstEnd, LetsTheTasksBeforeTheEarliestEndRun) {
  Console live;
  Phase phase(live, 2);
  FirstEnd end;
  std::mutex lock;
  std::condition_variable changed;
  bool secondEnded = false;
  phase.add([&](Console& out) {
    std::unique_lock<std::mutex> held(lock);
    changed.wait_for(held, std::chrono::seconds(10),
                     [&] { return secondEnded; });
    if (!end.before(0)) {
      out.out("0");
    }
  });
  phase.add([&](Console& out) {
    out.out("1");
    end.endAt(1);
    const std::lock_guard<std::mutex> held(lock);
    secondEnded = true;
    changed.notify_all();
  });
  phase.add([&](Console& out) {
    if (!end.before(2)) {
      out.out("2");
    }
  });
  phase.run();
  EXPECT_TRUE(end.before(2));
  ASSERT_EQ(end.task(), 1u);
  phase.replay(end.task() + 1);
  EXPECT_EQ(live.outText(), "01");

  FirstEnd later;
  EXPECT_EQ(later.task(), FirstEnd::kNone);
  for (const std::size_t task : {5u, 3u, 4u}) {
    later.endAt(task);
  }
  EXPECT_EQ(later.task(), 3u);
  EXPECT_FALSE(later.before(3));
}

// Every part runs; the texts shown end with the part that ended the
// records, and a key wait in them waits where it stands.
TEST(PartsOnThreads, RunsEveryPartAndShowsUpToTheEndingOne) {
  for (const unsigned threads : {2u, 5u}) {
    SCOPED_TRACE(threads);
    const PartRunner runner = partsOnThreads(threads);
    EXPECT_EQ(runner.parts, threads);
    for (const std::size_t ending : {std::size_t{1}, std::size_t{8}}) {
      std::vector<std::atomic<int>> runs(8);
      Console live;
      runParts(runner, live, 8, [&](std::size_t i, Console& out) {
        ++runs[i];
        out.out(std::to_string(i));
        if (i == 0) {
          out.waitForKey();
        }
        // Returning false ends the records at this part. When ending is 8, no part does so.
        return i != ending;
      });
      for (const std::atomic<int>& count : runs) {
        EXPECT_EQ(count.load(), 1);
      }
      // An ending of 1 shows "01". For 8, substr is asked for 9 characters and gives the 8 there
      // are.
      EXPECT_EQ(live.outText(), std::string("01234567").substr(0, ending + 1));
      EXPECT_EQ(live.keyWaits(), 1);
    }
  }
  const PartRunner one = partsOnThreads(1);
  EXPECT_EQ(one.parts, 1u);
  // One thread yields a runner with no function to call, the case in which runParts works through
  // the parts itself.
  EXPECT_FALSE(one.run);
}

} // namespace
} // namespace morvane
