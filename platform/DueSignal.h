#pragma once

#include <chrono>
#include <optional>

#include "platform/UniqueFd.h"

namespace Platform {

// A descriptor that poll() sees readable from a given moment on, until the
// moment is moved or cleared: the "something is due" flag of a queue whose
// entries may fall due later (a timerfd on the monotonic clock).
class DueSignal {
 public:
  using Clock = std::chrono::steady_clock;

  DueSignal();
  DueSignal(DueSignal&&) noexcept = default;
  DueSignal& operator=(DueSignal&&) noexcept = default;

  bool Valid() const { return fd_.Valid(); }
  int Fd() const { return fd_.Get(); }

  // Readable from `due` on (at once for a moment already past); no value:
  // not readable.
  void SetDue(std::optional<Clock::time_point> due);

 private:
  UniqueFd fd_;
};

}  // namespace Platform
