#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/PollWait.h"

namespace Zorvane {

// An open HID interface. Reports carry their report id in byte 0.
//
// Nothing here blocks: Read takes a report only when one is waiting, and
// PollDescriptor tells a waiter when to look, so one thread can wait for
// several interfaces, its queue and its stop request at once.
class HidHandle {
 public:
  virtual ~HidHandle() = default;
  // Bytes written, or a value <= 0 on failure.
  virtual int Write(const std::uint8_t* data, std::size_t length) = 0;
  // Bytes of one waiting input report, 0 when none is waiting, -1 on error
  // (the device is gone: it stays so).
  virtual int Read(std::uint8_t* data, std::size_t length) = 0;
  // Readable (poll) while an input report may be waiting, and after an
  // error; -1 when the handle has none, which leaves only time-outs to wait on.
  virtual int PollDescriptor() const = 0;
  // Report lengths of the vendor collection, report id byte included.
  virtual int OutputReportLength() const = 0;
  virtual int InputReportLength() const = 0;

  // Waits for one report until `deadline` (none: without limit) or until the
  // descriptor `interrupt` becomes readable (-1: nothing interrupts).
  // Bytes of the report, 0 when the wait ended without one, -1 on error.
  int ReadUntil(std::uint8_t* data, std::size_t length, Platform::WaitDeadline deadline, int interrupt = -1);
  // The same for at most `milliseconds` (< 0: without limit).
  int ReadTimeout(std::uint8_t* data, std::size_t length, int milliseconds, int interrupt = -1) {
    return ReadUntil(data, length, Platform::DeadlineAfter(milliseconds), interrupt);
  }
};

}  // namespace Zorvane
