/*
 * All three operations share one mutex: Post appends work and requests a wake-up only when none is
 * pending, RunQueued drains the queue and clears that flag once it is empty, and Close drops
 * everything.
 */
#include "app/ui/UiThreadQueue.h"

namespace Zorvane {

void UiThreadQueue::Post(std::function<void()> work) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    queue_.push_back(std::move(work));
    // One wake-up at a time: the handler takes everything queued.
    wake = !wakePending_;
    wakePending_ = true;
  }
  // The wake-up is sent outside the lock; if it fails, the flag is cleared so the next Post tries
  // again.
  if (wake && !wake_()) {
    std::lock_guard lock(mutex_);
    wakePending_ = false;
  }
}

void UiThreadQueue::RunQueued() {
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (closed_ || queue_.empty()) {
        wakePending_ = false;
        return;
      }
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // The lock is released while a piece runs, so the piece can Post more work without deadlock,
    // and that work runs in this same loop.
    work();
  }
}

void UiThreadQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  queue_.clear();
}

}  // namespace Zorvane
