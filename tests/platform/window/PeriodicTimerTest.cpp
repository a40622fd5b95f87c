#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "platform/window/PeriodicTimer.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;
using Platform::PeriodicTimer;
using TestSupport::ThreadExists;
using TestSupport::WaitFor;

TEST(PeriodicTimerTest, TicksUntilStoppedAndRefusesASecondStart) {
  PeriodicTimer timer;
  std::atomic<int> ticks{0};
  std::atomic<pid_t> ticker{0};
  ASSERT_TRUE(timer.Start(1, [&] {
    ticker = TestSupport::ThisThreadId();
    ++ticks;
  }));
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_FALSE(timer.Start(1, [] {}));
  EXPECT_TRUE(WaitFor([&] { return ticks.load() >= 5; }));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  int atStop = ticks.load();
  // Once the ticking thread is gone no tick can follow; one after Stop
  // returned shows in the count.
  ASSERT_TRUE(WaitFor([&] { return !ThreadExists(ticker); }));
  EXPECT_EQ(ticks.load(), atStop);
  timer.Stop();  // stopping again is harmless
  EXPECT_FALSE(PeriodicTimer().Start(5, nullptr));
}

TEST(PeriodicTimerTest, StopWaitsForTheTickInProgress) {
  PeriodicTimer timer;
  std::atomic<bool> inTick{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> release{false};
  ASSERT_TRUE(timer.Start(1, [&] {
    inTick = true;
    release.wait(false);
    finished = true;
    inTick = false;
  }));
  ASSERT_TRUE(WaitFor([&] { return inTick.load(); }));
  std::atomic<pid_t> stopper{0};
  auto stopping = std::async(std::launch::async, [&] {
    stopper = TestSupport::ThisThreadId();
    timer.Stop();
  });
  // The tick ends only once Stop is seen waiting for it.
  bool waited = WaitFor([&] { return TestSupport::SleepsIn(stopper, SYS_futex); });
  release = true;
  release.notify_all();
  stopping.get();
  EXPECT_TRUE(waited);
  EXPECT_TRUE(finished.load());
  EXPECT_FALSE(inTick.load());
}

TEST(PeriodicTimerTest, StopFromInsideTheCallbackEndsAfterThatTickAndTheTimerCanStartAgain) {
  PeriodicTimer timer;
  std::atomic<int> ticks{0};
  std::atomic<pid_t> ticker{0};
  ASSERT_TRUE(timer.Start(1, [&] {
    ticker = TestSupport::ThisThreadId();
    ++ticks;
    timer.Stop();  // must return at once
  }));
  ASSERT_TRUE(WaitFor([&] { return !timer.IsRunning(); }));
  // The thread ends on its own after that tick; a second tick would show.
  ASSERT_TRUE(WaitFor([&] { return ticker != 0 && !ThreadExists(ticker); }));
  EXPECT_EQ(ticks.load(), 1);
  std::atomic<int> again{0};
  ASSERT_TRUE(timer.Start(1, [&] { ++again; }));
  EXPECT_TRUE(WaitFor([&] { return again.load() >= 2; }));
}

TEST(PeriodicTimerTest, ATimerDestroyedFromItsOwnCallbackDoesNotEndTheProcess) {
  auto timer = std::make_unique<PeriodicTimer>();
  std::atomic<bool> entered{false};
  std::atomic<bool> destroyed{false};
  std::atomic<pid_t> ticker{0};
  ASSERT_TRUE(timer->Start(1, [&] {
    if (entered.exchange(true)) return;
    ticker = TestSupport::ThisThreadId();
    timer.reset();
    destroyed = true;
  }));
  EXPECT_TRUE(WaitFor([&] { return destroyed.load(); }));
  // The detached thread still holds this test's locals until it ends.
  EXPECT_TRUE(WaitFor([&] { return !ThreadExists(ticker); }));
}

}  // namespace
