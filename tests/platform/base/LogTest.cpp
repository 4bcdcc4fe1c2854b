/*
 * Checks where a logged message ends up: in the innermost live LogCapture, which keeps it with its
 * level and in call order, or else on stderr. A live capture silences the echo, so the tests that
 * read stderr keep captures out of the way or in a block of their own. The echo switch is static
 * and outlasts a test, so whoever turns it off has to turn it on again.
 */
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(LogTest, CaptureRecordsEntriesInOrderWithTheirLevels) {
  LogCapture capture;
  Log::Info("convoy departed");
  Log::Warning("low fuel");
  Log::Error("engine out");
  Log::Warning("low ammo");

  ASSERT_EQ(capture.Entries().size(), 4u);
  EXPECT_EQ(capture.Entries()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.Entries()[0].message, "convoy departed");
  EXPECT_EQ(capture.Entries()[2].level, LogLevel::Error);
  EXPECT_EQ(capture.Messages(LogLevel::Warning), (std::vector<std::string>{"low fuel", "low ammo"}));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Info), 1u);
}

TEST(LogTest, OnlyTheInnermostCaptureRecords) {
  LogCapture outer;
  Log::Info("one");
  {
    LogCapture inner;
    Log::Info("two");
    EXPECT_EQ(inner.Messages(LogLevel::Info), std::vector<std::string>{"two"});
  }
  Log::Info("three");
  // The outer capture resumes once the inner one is gone, and "two" is not passed on to it.
  EXPECT_EQ(outer.Messages(LogLevel::Info), (std::vector<std::string>{"one", "three"}));
}

TEST(LogTest, CaptureEndingOutOfOrderLeavesTheOtherRecording) {
  auto outer = std::make_unique<LogCapture>();
  auto inner = std::make_unique<LogCapture>();
  // The older capture goes first, while the newer one is recording. Its end must not detach the
  // newer one.
  outer.reset();
  Log::Error("after");
  EXPECT_EQ(inner->Messages(LogLevel::Error), std::vector<std::string>{"after"});
  inner.reset();
  // With both gone, a new capture has to work. It would not if ending the inner one had put the
  // destroyed outer one back in charge.
  LogCapture next;
  Log::Error("later");
  EXPECT_EQ(next.Count(LogLevel::Error), 1u);
}

TEST(LogTest, EchoesToStderrWithTheLevelTag) {
  CaptureStderr();
  Log::Warning("low fuel");
  Log::Error("engine out");
  Log::Info("level_fail event triggered 3");
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(err.find("level_fail"), std::string::npos) << "debug lines stay off the terminal";
  EXPECT_NE(err.find("[warning] low fuel\n"), std::string::npos) << err;
  EXPECT_NE(err.find("[error] engine out\n"), std::string::npos) << err;
}

TEST(LogTest, EchoIsSilencedWhileCapturingAndWhenTurnedOff) {
  CaptureStderr();
  {
    LogCapture capture;
    Log::Error("captured");
  }
  Log::SetEcho(false);
  Log::Error("muted");
  Log::SetEcho(true);
  // The comparison is with the whole output, so neither message may leave even a tag or a line
  // break behind.
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(LogTest, LoggingFromSeveralThreadsLosesNothing) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Even turns log Info and odd ones Warning, so each thread gives 1000 warnings and the
        // four together 4000 of 8000 entries.
        if (i % 2 == 0)
          Log::Info("thread " + std::to_string(t));
        else
          Log::Warning("thread " + std::to_string(t));
      }
    });
  }
  // The threads must be joined before the entries are read, and a std::thread destroyed while
  // still joinable would end the program.
  for (auto& th : threads) th.join();
  EXPECT_EQ(capture.Entries().size(), static_cast<size_t>(kThreads * kPerThread));
  EXPECT_EQ(capture.Count(LogLevel::Warning), static_cast<size_t>(kThreads * kPerThread / 2));
}

}  // namespace
}  // namespace engine
