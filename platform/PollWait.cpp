/*
 * Waits with ppoll for readable descriptors and recomputes the time left before each call, so a
 * wait a signal interrupts resumes without stretching the deadline.
 */
#include "platform/PollWait.h"

#include <poll.h>

#include <cerrno>
#include <ctime>
#include <vector>

namespace Platform {

int WaitForReadable(std::span<const int> descriptors, WaitDeadline deadline) {
  std::vector<pollfd> entries;
  entries.reserve(descriptors.size());
  bool any = false;
  for (int fd : descriptors) {
    entries.push_back({fd, POLLIN, 0});
    any = any || fd >= 0;
  }
  // For example, descriptors {-1} with no deadline would poll nothing forever, so the call returns
  // -1 at once.
  if (!any && !deadline) return -1;
  for (;;) {
    timespec wait{};
    timespec* limit = nullptr;
    if (deadline) {
      auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - WaitClock::now()).count();
      // A deadline already past gives a zero timeout, so one non-blocking check still finds a
      // ready descriptor.
      if (left < 0) left = 0;
      wait.tv_sec = static_cast<time_t>(left / 1'000'000'000);
      wait.tv_nsec = static_cast<long>(left % 1'000'000'000);
      limit = &wait;
    }
    const int ready = ppoll(entries.data(), entries.size(), limit, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -1;  // only ENOMEM or a fault: nothing the caller could wait for
    }
    if (ready == 0) return -1;
    // revents also reports POLLERR or POLLHUP; the lowest ready index wins.
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].revents != 0) return static_cast<int>(i);
  }
}

WaitDeadline DeadlineAfter(int milliseconds) {
  if (milliseconds < 0) return std::nullopt;
  return WaitClock::now() + std::chrono::milliseconds(milliseconds);
}

}  // namespace Platform
