#include "app/device/DeviceWorker.h"

#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/PollWait.h"

namespace Zorvane {
namespace {

// The worker whose pass runs on this thread, if any.
thread_local const DeviceWorker* passOwner = nullptr;
// The worker whose own thread this is, if any.
thread_local const DeviceWorker* threadOwner = nullptr;

}  // namespace

DeviceWorker::~DeviceWorker() {
  JoinThread();
}

void DeviceWorker::SetTaskWork(int code, Work work) {
  std::lock_guard lock(passMutex_);
  work_[code] = std::move(work);
}

void DeviceWorker::SetIdleWork(Work work, IdleSources sources) {
  {
    std::lock_guard lock(passMutex_);
    idle_ = std::move(work);
    idleSources_ = std::move(sources);
  }
  changed_.Signal();
}

void DeviceWorker::SetStartWork(Work work) {
  {
    std::lock_guard lock(passMutex_);
    start_ = std::move(work);
  }
  changed_.Signal();
}

void DeviceWorker::Pause() {
  paused_.store(true);
  if (passOwner == this) return;
  // Taking the pass lock once waits out a pass that began before the flag
  // was set; every later pass sees the flag.
  std::lock_guard lock(passMutex_);
}

void DeviceWorker::Resume() {
  paused_.store(false);
  changed_.Signal();
}

void DeviceWorker::SetDevicePresent(bool present) {
  devicePresent_.store(present);
  changed_.Signal();
}

void DeviceWorker::ThreadBody() {
  threadOwner = this;
  while (WaitForPass()) RunPass();
  threadOwner = nullptr;
}

bool DeviceWorker::WaitForPass() {
  for (;;) {
    // Cleared before the state is read: a change made after this point
    // leaves the descriptor readable, so the poll below cannot miss it.
    changed_.Clear();
    if (!IsRunning()) return false;
    std::vector<int> descriptors = {StopDescriptor(), changed_.Fd()};
    std::size_t firstDevice = descriptors.size();
    if (!paused_.load()) {
      {
        std::lock_guard lock(passMutex_);
        if (start_) return true;
      }
      if (!queue_.Empty()) return true;
      descriptors.push_back(queue_.Descriptor());
      firstDevice = descriptors.size();
      if (devicePresent_.load()) {
        WakeSources idle;
        {
          std::lock_guard lock(passMutex_);
          if (idle_ && idleSources_) idle = idleSources_();
        }
        if (idle.ready) return true;
        descriptors.insert(descriptors.end(), idle.descriptors.begin(), idle.descriptors.end());
      }
    }
    const int woken = Platform::WaitForReadable(descriptors, std::nullopt);
    // A device with a report waiting: the pass reads it; a failed poll lets
    // the pass look too. Anything else is looked at again from the top.
    if (woken < 0 || static_cast<std::size_t>(woken) >= firstDevice) return IsRunning();
  }
}

bool DeviceWorker::Sleep(int ms) {
  if (threadOwner == this) return SleepWhileRunning(ms);
  Platform::SleepMilliseconds(ms);
  return true;
}

void DeviceWorker::RunPass() {
  std::lock_guard lock(passMutex_);
  if (paused_.load()) return;
  passOwner = this;
  if (Work start = std::exchange(start_, nullptr)) {
    start();
  } else if (std::optional<int> code = queue_.Pop()) {
    auto it = work_.find(*code);
    if (it != work_.end() && it->second) it->second();
  } else if (devicePresent_.load() && idle_) {
    idle_();
  }
  passOwner = nullptr;
}

}  // namespace Zorvane
