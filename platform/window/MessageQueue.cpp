/*
 * Keeps a mutex-guarded deque shared between posting threads and the UI thread, beside a
 * nonblocking eventfd counter. Each push adds one to the counter after the item is in place and
 * the lock is released. The UI thread resets the counter with DrainWake before looking at the
 * queue.
 */
#include "platform/window/MessageQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace Platform {

// If eventfd fails, wakeFd_ stays negative. Wake and DrainWake then do nothing, and Usable reports
// false.
MessageQueue::MessageQueue() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

MessageQueue::~MessageQueue() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

void MessageQueue::Post(const Message& message) {
  QueueItem item;
  item.kind = QueueItem::Kind::Posted;
  item.message = message;
  Push(std::move(item));
}

void MessageQueue::PostQuit(int exitCode, std::uint32_t time) {
  QueueItem item;
  item.kind = QueueItem::Kind::Quit;
  item.message.message = WM_QUIT;
  item.message.wParam = static_cast<WPARAM>(exitCode);
  item.message.time = time;
  Push(std::move(item));
}

void MessageQueue::PushInput(const RawInput& input) {
  QueueItem item;
  item.kind = QueueItem::Kind::Input;
  item.input = input;
  Push(std::move(item));
}

void MessageQueue::Push(QueueItem&& item) {
  {
    std::lock_guard lock(lock_);
    items_.push_back(std::move(item));
  }
  // The wake follows the insertion, so a loop woken by it finds the item.
  Wake();
}

void MessageQueue::Wake() {
  if (wakeFd_ < 0) return;
  std::uint64_t one = 1;
  // A full counter (EAGAIN) already means "wake up", so the result can be ignored.
  [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

bool MessageQueue::Take(QueueItem* item) {
  std::lock_guard lock(lock_);
  if (items_.empty()) return false;
  *item = std::move(items_.front());
  items_.pop_front();
  return true;
}

bool MessageQueue::Front(QueueItem* item) const {
  std::lock_guard lock(lock_);
  if (items_.empty()) return false;
  *item = items_.front();
  return true;
}

bool MessageQueue::Empty() const {
  std::lock_guard lock(lock_);
  return items_.empty();
}

void MessageQueue::DrainWake() {
  if (wakeFd_ < 0) return;
  // One read returns and resets the whole counter, however many wakes were written before it.
  std::uint64_t count = 0;
  // Non-blocking: EAGAIN just means nothing was pending.
  [[maybe_unused]] ssize_t read_ = read(wakeFd_, &count, sizeof count);
}

}  // namespace Platform
