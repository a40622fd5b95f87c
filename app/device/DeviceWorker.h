#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include "app/device/TaskQueue.h"
#include "app/device/WakeSources.h"
#include "platform/EventFd.h"
#include "platform/ThreadBase.h"

namespace Zorvane {

// The device worker: the one thread that talks to the mouse. The UI stores a
// setting and queues a task code; each pass of the worker takes at most one
// code and carries out its work, or, when the queue is empty and a device is
// open, reads the devices' own event reports once.
//
// Pass:
//   paused           -> nothing; queued codes stay for later
//   queue not empty  -> remove the first code, then run its work (a code
//                       without work is dropped); a code queued during its own
//                       work therefore runs again in a later pass
//   queue empty      -> the idle work, when a device is present
//
// Between passes the thread sleeps in poll() until a pass has something to
// do: a code is queued (the queue's descriptor), the idle work's sources say
// so (an open device has a report waiting), Resume or SetDevicePresent
// changed the picture, or the thread is told to stop. Idle, it never wakes.
//
// The work table and the idle work are filled in by the modules that own the
// work, before Start(); changing them later waits for the running pass.
class DeviceWorker : public Platform::CThreadBasic {
 public:
  using Work = std::function<void()>;
  // When the idle work has something to do; called on the worker between
  // passes, so it must not wait.
  using IdleSources = std::function<WakeSources()>;

  DeviceWorker() = default;
  ~DeviceWorker() override;

  void SetTaskWork(int code, Work work);
  // Without sources the idle work runs only in passes run directly (tests).
  void SetIdleWork(Work work, IdleSources sources);
  // Work run once, as a pass of its own ahead of any queued code, on the
  // worker's thread (the start-up enumeration), so the window never waits
  // for a device. Set before Start() it is the first pass; set later, the
  // next one.
  void SetStartWork(Work work);

  // Any thread. Appends a code; the caller never waits for its work.
  void Queue(int code) { queue_.Push(code); }
  const TaskQueue& Tasks() const { return queue_; }

  // Starts the worker's thread, unless it already runs.
  bool Start() { return StartThread(0, false); }

  // While paused the worker does nothing and leaves the queue alone. Pause
  // returns only once a pass that is running has ended, so after it returns
  // the worker does not touch the device until Resume. Called from the work
  // of a code, it only sets the flag (the pass cannot wait for itself).
  void Pause();
  void Resume();
  bool IsPaused() const { return paused_.load(); }

  void SetDevicePresent(bool present);
  bool IsDevicePresent() const { return devicePresent_.load(); }

  // One pass, as the thread runs it; tests call it directly.
  void RunPass();

  // For the long waits inside a code's work. On the worker's thread it
  // returns early, with false, once the worker is being stopped: the work
  // should then end. A pass run directly (tests) sleeps plainly.
  bool Sleep(int ms);

 protected:
  void ThreadBody() override;

 private:
  // Sleeps until a pass has something to do; false when the thread is to end.
  bool WaitForPass();

  TaskQueue queue_;
  Platform::EventFd changed_;  // Resume, SetDevicePresent, new idle or start work
  std::mutex passMutex_;       // held for the whole of a pass
  std::atomic<bool> paused_{false};
  std::atomic<bool> devicePresent_{false};
  std::map<int, Work> work_;  // guarded by passMutex_
  Work idle_;                 // guarded by passMutex_
  IdleSources idleSources_;   // guarded by passMutex_
  Work start_;                // guarded by passMutex_; cleared once run
};

}  // namespace Zorvane
