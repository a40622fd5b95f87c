#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/EventFd.h"

namespace Platform {

// Runs ThreadBody on a thread of its own, once or repeatedly with a pause of
// `interval` milliseconds between passes.
//
// Lifetime: the object owns its thread and never lets it outlive it.
// StopThread waits at most one second; a body still busy after that keeps
// running on its own, and the thread is joined later - by the next
// StopThread/JoinThread or at the latest by the destructor. Because
// ThreadBody is virtual, a derived class must call JoinThread() in its own
// destructor: by the time the base destructor runs, the derived members the
// body uses are already gone.
//
// Never two bodies at once: StartThread refuses while a previous thread is
// still running, even one that StopThread has already told to stop.
//
// Stopping: StopThread and JoinThread also signal the thread's stop
// descriptor, which stays readable until the next start. Every wait of the
// thread - the pause between passes, SleepWhileRunning, and the device
// waits, which find it through CurrentStopDescriptor - polls it, so a stop
// ends them at once instead of after their time-out.
//
// Thread rule: StartThread, StopThread and JoinThread are called by the owner's
// thread, never from within ThreadBody.
class CThreadBasic {
 public:
  CThreadBasic() = default;
  virtual ~CThreadBasic();
  CThreadBasic(const CThreadBasic&) = delete;
  CThreadBasic& operator=(const CThreadBasic&) = delete;

  // false when a thread is running (or a stopped one has not ended yet) or
  // the system refuses a new thread or its stop descriptor; true when the
  // thread was started.
  bool StartThread(int intervalMs, bool repeat);
  // false when not running. Otherwise clears the running flag, wakes a
  // sleeping repeat loop, waits at most 1000 ms for the thread to end and
  // returns true whether or not it ended in that time.
  bool StopThread();
  // Clears the running flag and waits for the thread to end, without limit.
  void JoinThread();

  bool IsRunning() const { return running_.load(); }
  // The monotonic tick count (ms) when the thread was last started.
  std::uint32_t GetStartTick() const { return startTick_; }

  // On a thread run by a CThreadBasic: its stop descriptor, readable once
  // the thread has been told to stop. -1 on any other thread (whose waits
  // nothing interrupts).
  static int CurrentStopDescriptor();

 protected:
  virtual void ThreadBody() = 0;

  // Sleeps up to `ms` milliseconds but returns early, with false, as soon as
  // the thread is told to stop. For long waits inside a body.
  bool SleepWhileRunning(int ms);
  int StopDescriptor() const { return stop_.Fd(); }

 private:
  void ThreadProc();

  std::atomic<bool> running_{false};
  bool repeat_ = false;
  int interval_ = 1;
  std::uint32_t startTick_ = 0;

  Platform::EventFd stop_;  // signalled by a stop, cleared by a start
  std::thread thread_;
  std::mutex mutex_;               // guards alive_
  std::condition_variable ended_;  // signalled when alive_ drops
  bool alive_ = false;             // the thread has started and not yet ended
};

}  // namespace Platform
