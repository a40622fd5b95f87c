#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/PollWait.h"
#include "platform/ThreadBase.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;
using Platform::CThreadBasic;
using TestSupport::WaitFor;

namespace {

class FunctionThread : public CThreadBasic {
 public:
  explicit FunctionThread(std::function<void()> body) : body_(std::move(body)) {}
  ~FunctionThread() override { JoinThread(); }

  using CThreadBasic::SleepWhileRunning;

 protected:
  void ThreadBody() override { body_(); }

 private:
  std::function<void()> body_;
};

}  // namespace

TEST(CThreadBasic, SinglePassRunsOnceAndEndsIdle) {
  std::atomic<int> passes{0};
  FunctionThread thread([&] { ++passes; });
  EXPECT_FALSE(thread.StopThread());  // not running yet
  ASSERT_TRUE(thread.StartThread(1, false));
  ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
  EXPECT_EQ(passes.load(), 1);
  EXPECT_FALSE(thread.StopThread());
  // Idle again, so it can run once more.
  ASSERT_TRUE(thread.StartThread(1, false));
  ASSERT_TRUE(WaitFor([&] { return passes.load() == 2; }));
}

TEST(CThreadBasic, RepeatingThreadLoopsUntilStopped) {
  std::atomic<int> passes{0};
  FunctionThread thread([&] { ++passes; });
  ASSERT_TRUE(thread.StartThread(2, true));
  EXPECT_FALSE(thread.StartThread(2, true));  // already running
  ASSERT_TRUE(WaitFor([&] { return passes.load() >= 5; }));
  EXPECT_TRUE(thread.StopThread());
  int after = passes.load();
  EXPECT_FALSE(thread.IsRunning());
  // Once the thread is gone no pass can follow; any pass after the stop
  // returned shows in the count.
  thread.JoinThread();
  EXPECT_EQ(passes.load(), after);
}

TEST(CThreadBasic, StopWakesALongInterval) {
  std::atomic<int> passes{0};
  FunctionThread thread([&] { ++passes; });
  ASSERT_TRUE(thread.StartThread(60'000, true));
  ASSERT_TRUE(WaitFor([&] { return passes.load() == 1; }));
  EXPECT_TRUE(thread.StopThread());
  // The thread ended inside the stop's wait, so a new one may start at once.
  EXPECT_TRUE(thread.StartThread(60'000, true));
  EXPECT_TRUE(thread.StopThread());
}

TEST(CThreadBasic, StopGivesUpOnABusyBodyAfterOneSecondAndNeverRunsTwoBodies) {
  std::atomic<bool> entered{false}, release{false}, finished{false};
  std::atomic<int> bodiesAtOnce{0}, mostAtOnce{0};
  FunctionThread thread([&] {
    int now = ++bodiesAtOnce;
    mostAtOnce = std::max(mostAtOnce.load(), now);
    entered = true;
    release.wait(false);
    --bodiesAtOnce;
    finished = true;
  });
  ASSERT_TRUE(thread.StartThread(2, true));
  ASSERT_TRUE(WaitFor([&] { return entered.load(); }));

  auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(thread.StopThread());
  auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_GE(waited, 900ms);
  EXPECT_FALSE(finished.load());  // it gave up instead of waiting for the body

  EXPECT_FALSE(thread.StartThread(2, false));  // the old body is still busy
  release = true;
  release.notify_all();
  ASSERT_TRUE(WaitFor([&] { return finished.load(); }));
  thread.JoinThread();
  EXPECT_TRUE(thread.StartThread(2, false));
  thread.JoinThread();
  EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(CThreadBasic, ObjectOutlivesABodyThatOutlastedTheStop) {
  // The body writes into its own object after StopThread has given up, and
  // only once the object is being destroyed; the destructor must wait for it
  // (AddressSanitizer reports it otherwise).
  struct Counter : CThreadBasic {
    std::atomic<bool> started{false};
    std::atomic<bool> destroying{false};
    int written = 0;
    std::atomic<bool>* done;
    explicit Counter(std::atomic<bool>* d) : done(d) {}
    ~Counter() override {
      destroying = true;
      destroying.notify_all();
      JoinThread();
    }
    void ThreadBody() override {
      started = true;
      destroying.wait(false);
      written = 42;
      *done = true;
    }
  };
  std::atomic<bool> done{false};
  auto object = std::make_unique<Counter>(&done);
  ASSERT_TRUE(object->StartThread(1, false));
  ASSERT_TRUE(WaitFor([&] { return object->started.load(); }));
  EXPECT_TRUE(object->StopThread());
  EXPECT_FALSE(done.load());
  object.reset();
  EXPECT_TRUE(done.load());
}

TEST(CThreadBasic, SleepWhileRunningEndsEarlyOnStop) {
  std::atomic<int> result{-1};
  std::atomic<pid_t> sleeper{0};
  FunctionThread* self = nullptr;
  FunctionThread thread([&] {
    sleeper = TestSupport::ThisThreadId();
    result = self->SleepWhileRunning(60'000) ? 1 : 0;
  });
  self = &thread;
  ASSERT_TRUE(thread.StartThread(1, true));
  // Stopped while it really sleeps, not before the sleep began.
  ASSERT_TRUE(WaitFor([&] { return TestSupport::SleepsIn(sleeper, SYS_ppoll); }));
  thread.StopThread();
  ASSERT_TRUE(WaitFor([&] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 0);
}

TEST(CThreadBasic, AStopReachesEveryWaitOnTheThreadsStopDescriptor) {
  EXPECT_EQ(CThreadBasic::CurrentStopDescriptor(), -1);  // not a thread of ours
  std::atomic<int> atStart{-2}, woken{-2};
  FunctionThread thread([&] {
    const std::array<int, 1> stop = {CThreadBasic::CurrentStopDescriptor()};
    atStart = Platform::WaitForReadable(stop, Platform::WaitClock::now());
    woken = Platform::WaitForReadable(stop, std::nullopt);  // only a stop ends this
  });
  for (int run = 0; run < 2; ++run) {  // the second start finds the descriptor clear again
    SCOPED_TRACE(run);
    atStart = woken = -2;
    ASSERT_TRUE(thread.StartThread(1, false));
    ASSERT_TRUE(WaitFor([&] { return atStart.load() != -2; }));
    EXPECT_EQ(atStart.load(), -1);
    const auto before = std::chrono::steady_clock::now();
    thread.JoinThread();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_EQ(woken.load(), 0);
  }
}
