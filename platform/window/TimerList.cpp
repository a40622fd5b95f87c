/*
 * Keeps the timers in a linear list keyed by window and id, and NextDue and TakeDue scan all of
 * it. Due times are compared by signed difference, so their order survives the 32-bit tick count
 * wrapping.
 */
#include "platform/window/TimerList.h"

#include <algorithm>

namespace Platform {

namespace {
// Wrap-safe "a is not later than b" for tick counts.
bool NotAfter(std::uint32_t a, std::uint32_t b) {
  // With a at 0xFFFFFFF0 and b at 0x10, a - b reads as -32, so a counts as not later than b.
  return static_cast<std::int32_t>(a - b) <= 0;
}
}  // namespace

UINT TimerList::Set(HWND hwnd, UINT id, UINT periodMs, std::uint32_t now) {
  // Periods below 10 ms, including 0, are raised to kMinimumPeriod.
  UINT period = std::max(periodMs, kMinimumPeriod);
  for (Timer& timer : timers_) {
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.period = period;
      timer.due = now + period;
      return id;
    }
  }
  timers_.push_back({hwnd, id, period, now + period});
  return id;
}

bool TimerList::Kill(HWND hwnd, UINT id) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void TimerList::KillAll(HWND hwnd) {
  std::erase_if(timers_, [&](const Timer& timer) { return timer.hwnd == hwnd; });
}

std::optional<std::uint32_t> TimerList::NextDue() const {
  std::optional<std::uint32_t> next;
  for (const Timer& timer : timers_) {
    if (!next || NotAfter(timer.due, *next)) next = timer.due;
  }
  return next;
}

bool TimerList::TakeDue(std::uint32_t now, bool consume, HWND* hwnd, UINT* id) {
  Timer* earliest = nullptr;
  for (Timer& timer : timers_) {
    if (!NotAfter(timer.due, now)) continue;
    // Strictly earlier wins; equal deadlines keep the order the timers were set in.
    if (!earliest || (timer.due != earliest->due && NotAfter(timer.due, earliest->due))) earliest = &timer;
  }
  if (!earliest) return false;
  *hwnd = earliest->hwnd;
  *id = earliest->id;
  // With consume false, due is left unchanged, so the same timer is reported again on the next
  // call.
  if (consume) earliest->due = now + earliest->period;
  return true;
}

}  // namespace Platform
