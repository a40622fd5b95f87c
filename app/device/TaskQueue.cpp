/*
 * Each method holds the mutex for its whole body, so the ready descriptor changes in step with the
 * deque turning empty or non-empty.
 */
#include "app/device/TaskQueue.h"

namespace Zorvane {

void TaskQueue::Push(int code) {
  std::lock_guard lock(mutex_);
  codes_.push_back(code);
  // Only the push onto an empty deque signals: later pushes find it signalled already, and Pop
  // clears it once the last code leaves.
  if (codes_.size() == 1) ready_.Signal();
}

std::optional<int> TaskQueue::Pop() {
  std::lock_guard lock(mutex_);
  if (codes_.empty()) return std::nullopt;
  int code = codes_.front();
  codes_.pop_front();
  if (codes_.empty()) ready_.Clear();
  return code;
}

bool TaskQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return codes_.empty();
}

std::size_t TaskQueue::Size() const {
  std::lock_guard lock(mutex_);
  return codes_.size();
}

std::vector<int> TaskQueue::Snapshot() const {
  std::lock_guard lock(mutex_);
  return {codes_.begin(), codes_.end()};
}

}  // namespace Zorvane
