#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace Zorvane {

// Work other threads hand to the UI thread: each piece is queued here and
// one wake-up message is posted to the window, whose handler runs the queue
// on the UI thread. Pieces run in the order they were posted. Work still
// queued when the window is gone is dropped with the queue.
class UiThreadQueue {
 public:
  // Posts the wake-up message; false when the window is gone.
  using WakeFn = std::function<bool()>;

  explicit UiThreadQueue(WakeFn wake) : wake_(std::move(wake)) {}

  // Any thread.
  void Post(std::function<void()> work);
  // UI thread, on the wake-up message: runs everything queued so far,
  // including work posted by the pieces themselves.
  void RunQueued();
  // Nothing queued is run after this; later posts are dropped.
  void Close();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  WakeFn wake_;
  bool wakePending_ = false;
  bool closed_ = false;
};

}  // namespace Zorvane
