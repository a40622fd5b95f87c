#pragma once

// When to try a refused pointer grab again. Another client may still hold
// the pointer for a moment when a popup opens (a panel keeps the grab of the
// click that opened it until the release), so a refusal is retried every
// 20 ms for 300 ms after the first one, then given up. The loop asks for
// the next try as a wait deadline, so nothing sleeps, and once the retry is
// over or stopped there is no deadline left to wake an idle loop.
// Times are tick counts that may wrap.

#include <cstdint>
#include <optional>

namespace Platform {

class GrabRetry {
 public:
  static constexpr std::uint32_t kIntervalMs = 20;
  static constexpr std::uint32_t kSpanMs = 300;

  // A grab was refused at `now`. True when another try is scheduled; false
  // when the span since the first refusal is used up (the retry is then over).
  bool Refused(std::uint32_t now);
  // The grab succeeded, or no window wants it any more.
  void Stop();
  bool Pending() const { return next_.has_value(); }
  // A try is scheduled and its time has come.
  bool Due(std::uint32_t now) const;
  // `timeoutMs` (-1: none) shortened to the next try, if one is scheduled.
  int Timeout(std::uint32_t now, int timeoutMs) const;

 private:
  std::optional<std::uint32_t> first_;
  std::optional<std::uint32_t> next_;
};

}  // namespace Platform
