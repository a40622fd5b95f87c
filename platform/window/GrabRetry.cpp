/*
 * Holds the first-refusal tick and the next-try tick: Refused sets them, Due and Timeout only read
 * them, and Stop clears both.
 */
#include "platform/window/GrabRetry.h"

namespace Platform {

bool GrabRetry::Refused(std::uint32_t now) {
  if (!first_) first_ = now;
  std::uint32_t next = now + kIntervalMs;
  // The unsigned difference stays correct across wrap. With a first refusal at 100 and a refusal
  // at 390, next is 410, and 410 - 100 = 310 > 300, so the retry ends.
  if (next - *first_ > kSpanMs) {
    Stop();
    return false;
  }
  next_ = next;
  return true;
}

void GrabRetry::Stop() {
  first_.reset();
  next_.reset();
}

bool GrabRetry::Due(std::uint32_t now) const {
  return next_ && static_cast<std::int32_t>(now - *next_) >= 0;
}

int GrabRetry::Timeout(std::uint32_t now, int timeoutMs) const {
  if (!next_) return timeoutMs;
  std::int32_t left = static_cast<std::int32_t>(*next_ - now);
  if (left < 0) left = 0;
  return timeoutMs < 0 || left < timeoutMs ? left : timeoutMs;
}

}  // namespace Platform
