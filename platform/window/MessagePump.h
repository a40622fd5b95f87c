#pragma once

// The UI thread's side of the message queue: takes posted messages, raw
// input (routed only now, by InputRouter), WM_PAINT and due timers in that
// order, and waits on the display and the queue's eventfd in between.

#include <deque>
#include <string>

#include "platform/window/MessageQueue.h"
#include "platform/window/RawInput.h"
#include "platform/window/TimerList.h"
#include "platform/window/WinTypes.h"

namespace Platform {

class WindowCore;

class MessagePump {
 public:
  explicit MessagePump(WindowCore& core) : core_(core) {}

  bool Usable() const { return queue_.Usable(); }

  // Any thread.
  void Post(HWND, UINT, WPARAM, LPARAM);
  void PostQuit(int exitCode);
  void PushInput(RawInput input);
  void Wake() { queue_.Wake(); }
  Message Make(HWND, UINT, WPARAM, LPARAM) const;

  // UI thread.
  bool Get(Message*);
  bool Peek(Message*, bool remove);
  // Queues WM_CHAR for `text` right after the key-down `message`.
  void QueueCharacters(const Message& message, const std::u16string& text);
  UINT SetTimer(HWND, UINT id, UINT ms);
  bool KillTimer(HWND hwnd, UINT id) { return timers_.Kill(hwnd, id); }
  // Timers and ready messages of a window that died.
  void Forget(HWND);
  // Messages made from input (and WM_CHAR) that come before the queue.
  std::deque<Message>& Ready() { return ready_; }

 private:
  bool Next(Message*, bool remove);
  int WaitTimeout() const;

  WindowCore& core_;
  MessageQueue queue_;
  TimerList timers_;
  std::deque<Message> ready_;
};

}  // namespace Platform
