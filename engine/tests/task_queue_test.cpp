/*
 * Checks when posted tasks run and in what order. The first case goes through the director, whose
 * step() empties the queue that other threads filled; the other two drive a TaskQueue directly
 * with post(), drain() and clear().
 */
#include "engine/task_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "test_support.h"

namespace engine {
namespace {

using TaskQueueTest = test::DirectorTest;

// Both posters are joined before the first check, so the count of 4000 is final and nothing is
// posted during the frame.
TEST_F(TaskQueueTest, TasksFromOtherThreadsRunOnTheNextFrameInArrivalOrder) {
  constexpr int kPerThread = 2000;
  std::vector<int> ran;  // touched only by the main thread, inside the frame
  std::vector<std::thread> posters;
  for (int thread = 0; thread < 2; ++thread) {
    posters.emplace_back([&, thread] {
      for (int i = 0; i < kPerThread; ++i) {
        // The value carries its poster: 2003 is task 3 of thread 1, which the check below recovers
        // as 2003 / 2000 and 2003 % 2000.
        const int value = thread * kPerThread + i;
        director().tasks().post([&ran, value] { ran.push_back(value); });
      }
    });
  }
  for (auto& poster : posters) {
    poster.join();
  }
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(director().tasks().size(), 2u * kPerThread);
  director().step();
  ASSERT_EQ(ran.size(), 2u * kPerThread);
  // Each thread's tasks keep the order they were posted in, however the two interleaved.
  int next[2] = {0, 0};
  for (const int value : ran) {
    const int thread = value / kPerThread;
    EXPECT_EQ(value % kPerThread, next[thread]++);
  }
  EXPECT_EQ(director().tasks().size(), 0u);
}

TEST(TaskQueue, ADrainRunsOnlyWhatWasPostedBeforeItStarted) {
  TaskQueue queue;
  std::vector<int> ran;
  // The first task posts another while the drain is running. That one has to wait for the second
  // drain, or a task that keeps reposting itself would hold a single drain forever.
  queue.post([&] {
    ran.push_back(1);
    queue.post([&] { ran.push_back(3); });
  });
  queue.post([&] { ran.push_back(2); });
  queue.drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.size(), 1u);
  queue.drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(TaskQueue, ClearDropsWaitingTasksAndEmptyTasksAreRejected) {
  TaskQueue queue;
  int ran = 0;
  queue.post([&] { ++ran; });
  // The refused post must leave the queue as it was, with the one task from before.
  EXPECT_THROW(queue.post(nullptr), std::invalid_argument);
  EXPECT_EQ(queue.size(), 1u);
  queue.clear();
  queue.drain();
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace engine
