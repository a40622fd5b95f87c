#pragma once

// Window timers of the UI thread: WM_TIMER for (window, id) every period.
// A timer that is due produces one WM_TIMER and is then rescheduled one
// period after the moment it was taken, so a loop that fell behind gets a
// single tick instead of a burst. Times are tick counts that may wrap.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window/WinTypes.h"

namespace Platform {

class TimerList {
 public:
  static constexpr UINT kMinimumPeriod = 10;

  // Starts or restarts (same window and id) a timer; returns the id.
  UINT Set(HWND, UINT id, UINT periodMs, std::uint32_t now);
  bool Kill(HWND, UINT id);
  void KillAll(HWND);
  std::optional<std::uint32_t> NextDue() const;
  // The earliest due timer at `now`; rescheduled when `consume`.
  bool TakeDue(std::uint32_t now, bool consume, HWND* hwnd, UINT* id);

 private:
  struct Timer {
    HWND hwnd;
    UINT id;
    UINT period;
    std::uint32_t due;
  };
  std::vector<Timer> timers_;
};

}  // namespace Platform
