/*
 * Implements the UI thread's loop over the queue. Next serves one message in a fixed priority: the
 * ready list first, then the shared queue, then WM_PAINT, then pointer hover, then due timers. In
 * the shared queue, raw input at the front is routed into the ready list, and posts whose window
 * has died are dropped. Get polls the display and then waits on it and the wake eventfd, with the
 * nearest timer or hover deadline as the timeout. Peek looks once and never waits.
 */
#include "platform/window/MessagePump.h"

#include <algorithm>

#include "platform/window/InputRouter.h"
#include "platform/window/PaintScheduler.h"
#include "platform/window/WindowCore.h"

namespace Platform {

Message MessagePump::Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
  Message m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = core_.Now();
  return m;
}

void MessagePump::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  queue_.Post(Make(hwnd, message, wParam, lParam));
}

void MessagePump::PostQuit(int exitCode) {
  queue_.PostQuit(exitCode, core_.Now());
}

void MessagePump::PushInput(RawInput input) {
  input.time = core_.Now();
  queue_.PushInput(input);
}

// When remove is false, ready and posted messages stay where they are. Raw input at the front is
// still taken and routed, because it turns into ready messages. The loop repeats until a message
// turns up or the queue runs dry.
bool MessagePump::Next(Message* out, bool remove) {
  for (;;) {
    if (!ready_.empty()) {
      *out = ready_.front();
      if (remove) ready_.pop_front();
      return true;
    }
    QueueItem item;
    if (!queue_.Front(&item)) break;
    if (item.kind == QueueItem::Kind::Input) {
      // Routed now, against the state the earlier messages left.
      queue_.Take(&item);
      core_.Input().Process(item.input, ready_);
      continue;
    }
    // Only posts that name a window are checked. A Quit item has no hwnd and is returned like a
    // post, and Get turns it into false.
    if (item.kind == QueueItem::Kind::Posted && item.message.hwnd && !core_.IsWindow(item.message.hwnd)) {
      queue_.Take(&item);  // its window died after the post
      continue;
    }
    if (remove) queue_.Take(&item);
    *out = item.message;
    return true;
  }
  // Paint, hover and timer messages are made only when the queue is empty, so they never overtake
  // posted messages or input.
  if (core_.Painting().Next(out)) return true;
  std::uint32_t now = core_.Now();
  if (core_.Input().TakeHover(now, remove, out)) return true;
  HWND hwnd = nullptr;
  UINT id = 0;
  // The WM_TIMER is built afresh with the current time and pointer. A Peek without remove leaves
  // the timer due, so the same WM_TIMER comes again.
  if (timers_.TakeDue(now, remove, &hwnd, &id)) {
    *out = Make(hwnd, WM_TIMER, id, 0);
    out->pt = core_.Input().Pointer();
    return true;
  }
  return false;
}

int MessagePump::WaitTimeout() const {
  std::optional<std::uint32_t> next = timers_.NextDue();
  // The hover deadline wins when it comes first. The signed difference keeps this right across
  // tick wrap: hover 0xFFFFFFF0 minus timer 0x10 is -32, so hover is earlier.
  if (auto hover = core_.Input().HoverDeadline(); hover && (!next || static_cast<std::int32_t>(*hover - *next) < 0))
    next = hover;
  // -1 is passed when neither a timer nor a hover is scheduled.
  if (!next) return -1;
  // A deadline already past clamps to 0 instead of going negative.
  return std::max(0, static_cast<std::int32_t>(*next - core_.Now()));
}

bool MessagePump::Get(Message* out) {
  for (;;) {
    // Drained before looking, so a post after the look still wakes the wait.
    queue_.DrainWake();
    core_.Display().Poll();
    // WM_QUIT is still removed and copied out; Get then answers false.
    if (Next(out, true)) return out->message != WM_QUIT;
    core_.Display().Wait(queue_.WakeFd(), WaitTimeout());
  }
}

bool MessagePump::Peek(Message* out, bool remove) {
  queue_.DrainWake();
  core_.Display().Poll();
  return Next(out, remove);
}

void MessagePump::QueueCharacters(const Message& message, const std::u16string& text) {
  // Pushed to the front in reverse, so the characters come next and in order.
  for (auto unit = text.rbegin(); unit != text.rend(); ++unit) {
    Message character = message;
    character.message = WM_CHAR;
    character.wParam = *unit;
    ready_.push_front(character);
  }
}

UINT MessagePump::SetTimer(HWND hwnd, UINT id, UINT ms) {
  // Set restarts an existing timer for the same window and id instead of adding a second one.
  timers_.Set(hwnd, id, ms, core_.Now());
  // Id 0 is a valid timer; the result must still read as success.
  return id == 0 ? 1 : id;
}

void MessagePump::Forget(HWND hwnd) {
  timers_.KillAll(hwnd);
  // Only ready messages are dropped here. Posts to the dead window still in the shared queue are
  // discarded by Next when they reach the front.
  std::erase_if(ready_, [&](const Message& m) { return m.hwnd == hwnd; });
}

}  // namespace Platform
