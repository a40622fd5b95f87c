#pragma once

#include <chrono>
#include <optional>

namespace Platform {

// A descriptor that poll() sees readable from a given moment on, until the
// moment is moved or cleared: the "something is due" flag of a queue whose
// entries may fall due later (a timerfd on the monotonic clock).
class DueSignal {
 public:
  using Clock = std::chrono::steady_clock;

  DueSignal();
  ~DueSignal();
  DueSignal(DueSignal&& other) noexcept;
  DueSignal& operator=(DueSignal&& other) noexcept;
  DueSignal(const DueSignal&) = delete;
  DueSignal& operator=(const DueSignal&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // Readable from `due` on (at once for a moment already past); no value:
  // not readable.
  void SetDue(std::optional<Clock::time_point> due);

 private:
  int fd_ = -1;
};

}  // namespace Platform
