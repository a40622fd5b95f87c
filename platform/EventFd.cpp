#include "platform/EventFd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace Platform {

EventFd::EventFd() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void EventFd::Signal() {
  if (!fd_.Valid()) return;
  const std::uint64_t one = 1;
  // EAGAIN only when the counter is near its maximum: it is signalled then.
  while (write(fd_.Get(), &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void EventFd::Clear() {
  if (!fd_.Valid()) return;
  std::uint64_t count = 0;
  // EAGAIN: it was clear already.
  while (read(fd_.Get(), &count, sizeof count) < 0 && errno == EINTR) {
  }
}

bool EventFd::IsSignalled() const {
  if (!fd_.Valid()) return false;
  pollfd entry{fd_.Get(), POLLIN, 0};
  return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

}  // namespace Platform
