#include "platform/EventFd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace Platform {

EventFd::EventFd() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

EventFd::~EventFd() {
  if (fd_ >= 0) close(fd_);
}

EventFd::EventFd(EventFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

EventFd& EventFd::operator=(EventFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void EventFd::Signal() {
  if (fd_ < 0) return;
  const std::uint64_t one = 1;
  // EAGAIN only when the counter is near its maximum: it is signalled then.
  while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void EventFd::Clear() {
  if (fd_ < 0) return;
  std::uint64_t count = 0;
  // EAGAIN: it was clear already.
  while (read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

bool EventFd::IsSignalled() const {
  if (fd_ < 0) return false;
  pollfd entry{fd_, POLLIN, 0};
  return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

}  // namespace Platform
