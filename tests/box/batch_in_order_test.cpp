// batch::RunInOrder: every result is taken once, in order of its index, for
// any number of threads and any window, however long each job takes; no
// more than the window is made ahead of the result taken next, and no two
// threads share a worker number or a slot's result; a take that says stop
// or a job that throws ends the run with nothing taken after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "batch/in_order.h"

namespace {

// A short pause of a different length for each job, so jobs end out of order.
void Pause(size_t index) {
  std::this_thread::sleep_for(std::chrono::microseconds((index * 7919) % 300));
}

TEST(InOrder, EveryResultTakenOnceInOrder) {
  const struct {
    size_t count, threads, window;
  } cases[] = {{0, 4, 8},   {1, 4, 8},    {37, 1, 1},   {37, 1, 4}, {200, 2, 1},
               {200, 4, 2}, {200, 8, 16}, {200, 16, 3}, {5, 16, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.count << " jobs, " << c.threads << " threads, window " << c.window);
    std::vector<size_t> slots(c.window, SIZE_MAX);  // the index each slot holds
    std::vector<std::atomic<int>> workers(c.threads);
    std::atomic<size_t> taken{0};
    std::atomic<bool> tooFarAhead{false}, workerShared{false}, overwritten{false};
    std::vector<size_t> order;
    const bool all = batch::RunInOrder({
        .count = c.count,
        .threads = c.threads,
        .window = c.window,
        .make =
            [&](size_t index, size_t slot, size_t worker) {
              if (index >= taken + c.window) tooFarAhead = true;
              if (worker >= c.threads || workers[worker]++ != 0) workerShared = true;
              Pause(index);
              slots[slot] = index;
              if (worker < c.threads) --workers[worker];
            },
        .take =
            [&](size_t index, size_t slot) {
              if (slots[slot] != index) overwritten = true;
              order.push_back(index);
              ++taken;
              return true;
            },
    });
    EXPECT_TRUE(all);
    EXPECT_FALSE(tooFarAhead);
    EXPECT_FALSE(workerShared);
    EXPECT_FALSE(overwritten);
    ASSERT_EQ(order.size(), c.count);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
  }
}

// A take that says stop is the last: nothing after it is taken, and only
// the jobs the window allowed ahead of it were started.
TEST(InOrder, StopEndsTheRun) {
  for (size_t threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    std::atomic<size_t> started{0};
    std::vector<size_t> order;
    const bool all = batch::RunInOrder({
        .count = 1000,
        .threads = threads,
        .window = 4,
        .make =
            [&](size_t index, size_t, size_t) {
              ++started;
              Pause(index);
            },
        .take =
            [&](size_t index, size_t) {
              order.push_back(index);
              return index < 9;
            },
    });
    EXPECT_FALSE(all);
    ASSERT_EQ(order.size(), 10u);
    EXPECT_EQ(order.back(), 9u);
    EXPECT_LE(started.load(), 10u + 4u);
  }
}

// A job or a take that throws: the exception comes out of the run, once the
// threads are done, and nothing after the failed job is taken.
TEST(InOrder, ExceptionsComeOut) {
  for (bool inTake : {false, true}) {
    for (size_t threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << (inTake ? "take" : "job") << ", " << threads);
      std::mutex lock;
      std::vector<size_t> order;
      EXPECT_THROW(batch::RunInOrder({
                       .count = 500,
                       .threads = threads,
                       .window = 8,
                       .make =
                           [&](size_t index, size_t, size_t) {
                             Pause(index);
                             if (!inTake && index == 20) throw std::runtime_error("job 20");
                           },
                       .take =
                           [&](size_t index, size_t) {
                             const std::lock_guard<std::mutex> hold(lock);
                             if (inTake && index == 20) throw std::runtime_error("take 20");
                             order.push_back(index);
                             return true;
                           },
                   }),
                   std::runtime_error);
      ASSERT_LE(order.size(), 20u);
      for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
    }
  }
}

}  // namespace
