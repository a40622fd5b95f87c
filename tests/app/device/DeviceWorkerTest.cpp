#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "app/device/DeviceWorker.h"
#include "app/device/TaskCode.h"
#include "platform/EventFd.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;
using TestSupport::SleepsIn;
using TestSupport::WaitFor;
using Zorvane::DeviceWorker;

namespace {

// Records the work carried out, in order, from whichever thread runs it.
class Recorder {
 public:
  DeviceWorker::Work For(int code) {
    return [this, code] { Add(code); };
  }
  void Add(int code) {
    std::lock_guard lock(mutex_);
    done_.push_back(code);
  }
  std::vector<int> Done() const {
    std::lock_guard lock(mutex_);
    return done_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int> done_;
};

}  // namespace

TEST(DeviceWorker, OneCodePerPassInQueueOrderAndIdleOnlyWhenEmptyWithADevice) {
  DeviceWorker worker;
  Recorder recorder;
  for (int code : {Zorvane::kWriteDpi, Zorvane::kWriteReportRate, Zorvane::kWriteSensor})
    worker.SetTaskWork(code, recorder.For(code));
  worker.SetIdleWork(recorder.For(-1), nullptr);

  worker.Queue(10);
  worker.Queue(11);
  worker.Queue(99);  // no work: dropped
  worker.Queue(12);
  worker.Queue(10);  // duplicates run each time
  worker.SetDevicePresent(true);

  worker.RunPass();
  EXPECT_EQ(recorder.Done(), (std::vector<int>{10}));
  for (int i = 0; i < 4; ++i) worker.RunPass();
  EXPECT_EQ(recorder.Done(), (std::vector<int>{10, 11, 12, 10}));
  EXPECT_TRUE(worker.Tasks().Empty());

  worker.RunPass();  // empty queue, device present: poll
  worker.SetDevicePresent(false);
  worker.RunPass();  // no device: nothing
  EXPECT_EQ(recorder.Done(), (std::vector<int>{10, 11, 12, 10, -1}));
}

TEST(DeviceWorker, CodeQueuedDuringItsOwnWorkRunsAgain) {
  DeviceWorker worker;
  int runs = 0;
  worker.SetTaskWork(Zorvane::kWriteKeys, [&] {
    // Removed before its work started, so this is a new request.
    EXPECT_TRUE(worker.Tasks().Empty());
    if (++runs == 1) worker.Queue(Zorvane::kWriteKeys);
  });
  worker.Queue(Zorvane::kWriteKeys);
  worker.RunPass();
  worker.RunPass();
  worker.RunPass();
  EXPECT_EQ(runs, 2);
}

TEST(DeviceWorker, BurstFromSeveralThreadsKeepsEachSendersOrder) {
  DeviceWorker worker;
  Recorder recorder;
  constexpr int kPerSender = 300;
  for (int code = 0; code < 2 * kPerSender; ++code) worker.SetTaskWork(code, recorder.For(code));
  ASSERT_TRUE(worker.Start());

  std::thread evens([&] {
    for (int i = 0; i < kPerSender; ++i) worker.Queue(2 * i);
  });
  std::thread odds([&] {
    for (int i = 0; i < kPerSender; ++i) worker.Queue(2 * i + 1);
  });
  evens.join();
  odds.join();
  ASSERT_TRUE(WaitFor([&] { return recorder.Done().size() == 2 * kPerSender; }, 20s));
  worker.JoinThread();

  int nextEven = 0, nextOdd = 1;
  for (int code : recorder.Done()) {
    int& expected = code % 2 == 0 ? nextEven : nextOdd;
    ASSERT_EQ(code, expected);
    expected += 2;
  }
}

TEST(DeviceWorker, PauseKeepsQueuedCodesForLater) {
  DeviceWorker worker;
  Recorder recorder;
  worker.SetTaskWork(2, recorder.For(2));
  worker.SetTaskWork(7, recorder.For(7));
  worker.SetIdleWork(recorder.For(-1), nullptr);
  worker.SetDevicePresent(true);

  worker.Queue(7);
  worker.Pause();
  worker.Queue(2);  // queued while paused, as the pairing dialog's close does
  for (int i = 0; i < 5; ++i) worker.RunPass();
  EXPECT_TRUE(recorder.Done().empty());
  EXPECT_EQ(worker.Tasks().Snapshot(), (std::vector<int>{7, 2}));

  worker.Resume();
  worker.RunPass();
  worker.RunPass();
  EXPECT_EQ(recorder.Done(), (std::vector<int>{7, 2}));
}

TEST(DeviceWorker, PauseWaitsForTheRunningPass) {
  DeviceWorker worker;
  std::atomic<bool> started{false}, ended{false}, release{false};
  std::atomic<pid_t> workerThread{0};
  worker.SetTaskWork(Zorvane::kFactoryReset, [&] {
    workerThread = TestSupport::ThisThreadId();
    started = true;
    release.wait(false);  // a long pass, until the test lets it end
    ended = true;
  });
  worker.Queue(Zorvane::kFactoryReset);
  ASSERT_TRUE(worker.Start());
  ASSERT_TRUE(WaitFor([&] { return started.load(); }));

  std::atomic<pid_t> pauser{0};
  auto pausing = std::async(std::launch::async, [&] {
    pauser = TestSupport::ThisThreadId();
    worker.Pause();
    return ended.load();
  });
  // The pass ends only once Pause is seen waiting for it.
  bool waited = WaitFor([&] { return SleepsIn(pauser, SYS_futex); });
  release = true;
  release.notify_all();
  EXPECT_TRUE(pausing.get());
  EXPECT_TRUE(waited);
  started = false;
  worker.Queue(Zorvane::kFactoryReset);
  // Asleep again after the code was queued: it has looked at the queue and
  // left the code alone.
  ASSERT_TRUE(WaitFor([&] { return SleepsIn(workerThread, SYS_ppoll); }));
  EXPECT_FALSE(started.load());  // paused: the new code waits
  worker.Resume();
  EXPECT_TRUE(WaitFor([&] { return started.load(); }));
  worker.JoinThread();
}

TEST(DeviceWorker, WorkMayPauseItsOwnWorker) {
  DeviceWorker worker;
  worker.SetTaskWork(1, [&] { worker.Pause(); });
  worker.Queue(1);
  worker.RunPass();  // would deadlock if the pass waited for itself
  EXPECT_TRUE(worker.IsPaused());
}

TEST(DeviceWorker, AnIdleWorkerSleepsUntilItsSourcesHaveSomething) {
  DeviceWorker worker;
  Platform::EventFd report;  // an open device's descriptor
  std::atomic<int> idlePasses{0};
  std::atomic<int> kept{0};  // reports set aside by a task, waiting for the poll
  std::atomic<pid_t> workerThread{0};
  worker.SetIdleWork(
      [&] {
        ++idlePasses;
        report.Clear();  // the poll took the report
        if (kept > 0) --kept;
      },
      [&] {
        workerThread = TestSupport::ThisThreadId();
        return Zorvane::WakeSources{{report.Fd()}, kept.load() > 0};
      });
  worker.SetTaskWork(Zorvane::kWriteKeys, [&] { kept = 2; });
  worker.SetDevicePresent(true);
  ASSERT_TRUE(worker.Start());
  // A worker seen asleep after a change has dealt with it: a wake-up the
  // change caused would have made it runnable before the change returned.
  auto asleep = [&] { return WaitFor([&] { return SleepsIn(workerThread, SYS_ppoll); }); };

  ASSERT_TRUE(asleep());
  EXPECT_EQ(idlePasses.load(), 0);  // nothing arrived: no pass at all

  report.Signal();
  ASSERT_TRUE(WaitFor([&] { return idlePasses.load() == 1; }));

  // Reports kept by a task are handed over at once, without a device waking.
  worker.Queue(Zorvane::kWriteKeys);
  ASSERT_TRUE(WaitFor([&] { return idlePasses.load() == 3; }));
  ASSERT_TRUE(asleep());
  EXPECT_EQ(idlePasses.load(), 3);

  worker.SetDevicePresent(false);  // without a device the descriptors are not watched
  report.Signal();
  ASSERT_TRUE(asleep());
  EXPECT_EQ(idlePasses.load(), 3);
  worker.SetDevicePresent(true);
  EXPECT_TRUE(WaitFor([&] { return idlePasses.load() == 4; }));
  worker.JoinThread();
}

TEST(DeviceWorker, StartWorkIsAPassOfItsOwnAheadOfQueuedCodesAlsoWhenSetLater) {
  DeviceWorker worker;
  Recorder recorder;
  worker.SetTaskWork(1, recorder.For(1));
  worker.SetStartWork(recorder.For(-1));
  worker.Queue(1);
  ASSERT_TRUE(worker.Start());
  ASSERT_TRUE(WaitFor([&] { return recorder.Done().size() == 2; }));
  EXPECT_EQ(recorder.Done(), (std::vector<int>{-1, 1}));

  // Set while the worker sleeps: it wakes for it, once.
  worker.SetStartWork(recorder.For(-2));
  ASSERT_TRUE(WaitFor([&] { return recorder.Done().size() == 3; }));
  worker.Queue(1);
  ASSERT_TRUE(WaitFor([&] { return recorder.Done().size() == 4; }));
  worker.JoinThread();
  EXPECT_EQ(recorder.Done(), (std::vector<int>{-1, 1, -2, 1}));
}
