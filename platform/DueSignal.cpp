#include "platform/DueSignal.h"

#include <sys/timerfd.h>

namespace Platform {

DueSignal::DueSignal() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

void DueSignal::SetDue(std::optional<Clock::time_point> due) {
  if (!fd_.Valid()) return;
  // Setting the timer also forgets an expiry not yet read, so a cleared
  // signal stops being readable at once.
  itimerspec spec{};
  if (due) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due->time_since_epoch()).count();
    if (ns < 1) ns = 1;  // a zero value would disarm instead of firing at once
    spec.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    spec.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  }
  timerfd_settime(fd_.Get(), TFD_TIMER_ABSTIME, &spec, nullptr);  // fails only for a bad descriptor
}

}  // namespace Platform
