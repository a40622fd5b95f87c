#include "platform/ThreadBase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>

#include "platform/Clock.h"
#include "platform/PollWait.h"

namespace Platform {
namespace {

constexpr int kStopWaitMs = 1000;

// The stop descriptor of the CThreadBasic whose thread this is.
thread_local int currentStop = -1;

}  // namespace

CThreadBasic::~CThreadBasic() {
  JoinThread();
}

int CThreadBasic::CurrentStopDescriptor() {
  return currentStop;
}

bool CThreadBasic::StartThread(int intervalMs, bool repeat) {
  if (running_.load()) return false;
  {
    std::lock_guard lock(mutex_);
    if (alive_) return false;  // a stopped body is still finishing its pass
  }
  if (thread_.joinable()) thread_.join();  // ended already: returns at once
  // Without a stop descriptor a stop could not reach the thread's waits.
  if (!stop_.Valid()) return false;
  stop_.Clear();

  interval_ = intervalMs;
  repeat_ = repeat;
  startTick_ = Platform::TickCount();
  running_.store(true);
  {
    std::lock_guard lock(mutex_);
    alive_ = true;
  }
  try {
    thread_ = std::thread(&CThreadBasic::ThreadProc, this);
  } catch (const std::system_error&) {
    running_.store(false);
    std::lock_guard lock(mutex_);
    alive_ = false;
    return false;
  }
  return true;
}

bool CThreadBasic::StopThread() {
  if (!running_.exchange(false)) return false;
  stop_.Signal();
  std::unique_lock lock(mutex_);
  bool ended = ended_.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [this] { return !alive_; });
  lock.unlock();
  if (ended && thread_.joinable()) thread_.join();
  return true;
}

void CThreadBasic::JoinThread() {
  running_.store(false);
  stop_.Signal();
  if (thread_.joinable()) thread_.join();
}

bool CThreadBasic::SleepWhileRunning(int ms) {
  if (!running_.load()) return false;
  const std::array<int, 1> stop = {stop_.Fd()};
  const int woken = Platform::WaitForReadable(stop, Platform::DeadlineAfter(std::max(ms, 0)));
  return woken < 0 && running_.load();
}

void CThreadBasic::ThreadProc() {
  currentStop = stop_.Fd();
  if (repeat_) {
    while (running_.load()) {
      ThreadBody();
      SleepWhileRunning(interval_);
    }
  } else {
    ThreadBody();
  }
  currentStop = -1;
  // Both under the lock: whoever sees the flag cleared here and then asks
  // StartThread for a new thread finds this one ended, not still alive.
  std::lock_guard lock(mutex_);
  running_.store(false);
  alive_ = false;
  ended_.notify_all();  // the owner joins before the object goes, so this is safe
}

}  // namespace Platform
