#include "platform/base/Threads.h"

#include <gtest/gtest.h>

#include <atomic>

namespace engine {
namespace {

// Work that runs until asked to stop: starting anew, stopping and destroying each stop and join
// the one running, so none outlives its owner or runs beside the next.
TEST(StoppableThreadTest, StartingAnewStoppingAndDestroyingEachStopAndJoinTheRunningWork) {
  std::atomic<int> running{0}, finished{0}, overlap{0};
  auto work = [&](const std::atomic<bool>& stop) {
    if (running.fetch_add(1) > 0) ++overlap;
    while (!stop) std::this_thread::yield();
    running.fetch_sub(1);
    ++finished;
  };
  {
    StoppableThread thread;
    thread.Start(work);
    thread.Start(work);  // the first is stopped and joined before the second starts
    EXPECT_EQ(finished.load(), 1);
    thread.Stop();
    EXPECT_EQ(finished.load(), 2);
    thread.Stop();  // nothing running: returns at once
    thread.Start(work);
  }  // destroyed while running
  EXPECT_EQ(finished.load(), 3);
  EXPECT_EQ(running.load(), 0);
  EXPECT_EQ(overlap.load(), 0);
}

}  // namespace
}  // namespace engine
