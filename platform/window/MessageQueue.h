#pragma once

// The UI thread's queue: messages posted from any thread, raw input from the
// display, and the quit request, in arrival order. Posting wakes the loop
// through an eventfd, which the loop waits on together with the display.

#include <deque>
#include <mutex>

#include "platform/window/RawInput.h"
#include "platform/window/WinTypes.h"

namespace Platform {

struct QueueItem {
  enum class Kind { Posted, Input, Quit };
  Kind kind = Kind::Posted;
  Message message;  // Posted; for Quit the exit code is in wParam
  RawInput input;   // Input
};

class MessageQueue {
 public:
  MessageQueue();
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // False when the eventfd could not be made (the loop could not be woken).
  bool Usable() const { return wakeFd_ >= 0; }
  int WakeFd() const { return wakeFd_; }

  // Any thread.
  void Post(const Message&);
  void PostQuit(int exitCode, std::uint32_t time);
  void PushInput(const RawInput&);
  // Wakes a waiting loop without queueing anything (an invalidation).
  void Wake();

  // UI thread. Take removes the first item; Front copies it.
  bool Take(QueueItem*);
  bool Front(QueueItem*) const;
  bool Empty() const;
  // Empties the eventfd counter after a wake-up.
  void DrainWake();

 private:
  void Push(QueueItem&&);

  mutable std::mutex lock_;
  std::deque<QueueItem> items_;
  int wakeFd_ = -1;
};

}  // namespace Platform
