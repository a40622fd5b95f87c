#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/UniqueFd.h"

namespace Platform {

// A hidraw node opened for reading and writing without blocking: one read
// gives one input report as the node queued it, one write sends one output
// report (report id first). The descriptor can be polled: readable while a
// report is queued, and on an error or once the device is gone.
class HidrawNode {
 public:
  // Not open.
  HidrawNode() = default;
  // Takes ownership of an open descriptor (any that keeps message
  // boundaries, such as a sequenced-packet socket in tests).
  explicit HidrawNode(int fd) : fd_(fd) {}
  HidrawNode(HidrawNode&&) noexcept = default;
  HidrawNode& operator=(HidrawNode&&) noexcept = default;

  // The node at `devnode` ("/dev/hidraw3"); not open (IsOpen false) when it
  // cannot be opened.
  static HidrawNode Open(const std::string& devnode);

  bool IsOpen() const { return fd_.Valid(); }
  int Fd() const { return fd_.Get(); }

  // Bytes of one report, 0 when none is queued, -1 on an error (the device
  // is gone) or when not open.
  int Read(std::uint8_t* data, std::size_t length);
  // Bytes written, -1 on failure.
  int Write(const std::uint8_t* data, std::size_t length);
  // The node's report descriptor; false, with `bytes` emptied, when it is
  // no hidraw node.
  bool ReadDescriptor(std::vector<std::uint8_t>& bytes) const;

 private:
  UniqueFd fd_;
};

}  // namespace Platform
