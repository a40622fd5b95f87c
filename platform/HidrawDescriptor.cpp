/*
 * Reads a hidraw node's report descriptor. The path overload opens the node read-only and
 * non-blocking, passes that descriptor to the fd overload and closes it afterwards. The fd
 * overload asks the kernel for the size first, then for the bytes, and retries each ioctl that a
 * signal interrupts.
 */
#include "platform/HidrawDescriptor.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {

namespace {

int IoctlRetrying(int fd, unsigned long request, void* argument) {
  int rc;
  do {
    rc = ioctl(fd, request, argument);
  } while (rc < 0 && errno == EINTR);
  return rc;
}

}  // namespace

bool ReadHidrawDescriptor(const std::string& devnode, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  int fd;
  do {
    fd = open(devnode.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // never waits, not even on a FIFO
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool ok = ReadHidrawDescriptor(fd, bytes);
  close(fd);
  return ok;
}

bool ReadHidrawDescriptor(int fd, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (fd < 0) return false;
  int size = 0;
  hidraw_report_descriptor descriptor{};
  // The size must fit the fixed buffer of hidraw_report_descriptor, which holds
  // HID_MAX_DESCRIPTOR_SIZE bytes, so a larger reported size fails.
  bool ok = IoctlRetrying(fd, HIDIOCGRDESCSIZE, &size) == 0 && size >= 0 && size <= HID_MAX_DESCRIPTOR_SIZE;
  if (ok) {
    descriptor.size = static_cast<__u32>(size);
    ok = IoctlRetrying(fd, HIDIOCGRDESC, &descriptor) == 0;
  }
  if (!ok) return false;
  bytes.assign(descriptor.value, descriptor.value + size);
  return true;
}

}  // namespace Platform
