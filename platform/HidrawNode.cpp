/*
 * Opens a hidraw node read-write without blocking and wraps read and write so that a call a signal
 * interrupts is retried. Read tells an empty queue (0) apart from an error or end of input (-1);
 * Write gives the bytes sent or -1.
 */
#include "platform/HidrawNode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/HidrawDescriptor.h"

namespace Platform {

HidrawNode HidrawNode::Open(const std::string& devnode) {
  int fd;
  do {
    fd = open(devnode.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return HidrawNode(fd);
}

int HidrawNode::Read(std::uint8_t* data, std::size_t length) {
  if (!fd_.Valid() || data == nullptr || length == 0) return -1;
  for (;;) {
    const ssize_t got = read(fd_.Get(), data, length);
    if (got >= 0) return got == 0 ? -1 : static_cast<int>(got);  // 0: the other end went away
    if (errno == EINTR) continue;
    // With O_NONBLOCK an empty queue gives EAGAIN, which counts as nothing queued rather than as
    // an error.
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

int HidrawNode::Write(const std::uint8_t* data, std::size_t length) {
  if (!fd_.Valid() || data == nullptr || length == 0) return -1;
  for (;;) {
    const ssize_t put = write(fd_.Get(), data, length);
    if (put >= 0) return static_cast<int>(put);
    if (errno != EINTR) return -1;
  }
}

bool HidrawNode::ReadDescriptor(std::vector<std::uint8_t>& bytes) const {
  return ReadHidrawDescriptor(fd_.Get(), bytes);
}

}  // namespace Platform
