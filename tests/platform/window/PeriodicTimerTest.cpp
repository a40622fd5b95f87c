#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/window/PeriodicTimer.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;
using Platform::PeriodicTimer;
using TestSupport::WaitFor;

TEST(PeriodicTimerTest, TicksUntilStoppedAndRefusesASecondStart) {
  PeriodicTimer timer;
  std::atomic<int> ticks{0};
  ASSERT_TRUE(timer.Start(1, [&] { ++ticks; }));
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_FALSE(timer.Start(1, [] {}));
  EXPECT_TRUE(WaitFor([&] { return ticks.load() >= 5; }));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  int atStop = ticks.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), atStop);
  timer.Stop();  // stopping again is harmless
  EXPECT_FALSE(PeriodicTimer().Start(5, nullptr));
}

TEST(PeriodicTimerTest, StopWaitsForTheTickInProgress) {
  PeriodicTimer timer;
  std::atomic<bool> inTick{false};
  std::atomic<bool> finished{false};
  ASSERT_TRUE(timer.Start(1, [&] {
    inTick = true;
    std::this_thread::sleep_for(50ms);
    finished = true;
    inTick = false;
  }));
  ASSERT_TRUE(WaitFor([&] { return inTick.load(); }));
  timer.Stop();
  EXPECT_TRUE(finished.load());
  EXPECT_FALSE(inTick.load());
}

TEST(PeriodicTimerTest, StopFromInsideTheCallbackEndsAfterThatTickAndTheTimerCanStartAgain) {
  PeriodicTimer timer;
  std::atomic<int> ticks{0};
  ASSERT_TRUE(timer.Start(1, [&] {
    ++ticks;
    timer.Stop();  // must return at once
  }));
  ASSERT_TRUE(WaitFor([&] { return !timer.IsRunning(); }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), 1);
  std::atomic<int> again{0};
  ASSERT_TRUE(timer.Start(1, [&] { ++again; }));
  EXPECT_TRUE(WaitFor([&] { return again.load() >= 2; }));
}

TEST(PeriodicTimerTest, ATimerDestroyedFromItsOwnCallbackDoesNotEndTheProcess) {
  auto timer = std::make_unique<PeriodicTimer>();
  std::atomic<bool> entered{false};
  std::atomic<bool> destroyed{false};
  ASSERT_TRUE(timer->Start(1, [&] {
    if (entered.exchange(true)) return;
    timer.reset();
    destroyed = true;
  }));
  EXPECT_TRUE(WaitFor([&] { return destroyed.load(); }));
  std::this_thread::sleep_for(20ms);  // the detached thread has ended by now
}

}  // namespace
