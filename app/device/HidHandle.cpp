/*
 * Builds the blocking wait on the non-blocking Read: it reads first, and only when nothing is
 * waiting sleeps on the handle's descriptor and the interrupt together.
 */
#include "app/device/HidHandle.h"

#include <array>

namespace Zorvane {

int HidHandle::ReadUntil(std::uint8_t* data, std::size_t length, Platform::WaitDeadline deadline, int interrupt) {
  if (data == nullptr || length == 0) return -1;
  const std::array<int, 2> descriptors = {PollDescriptor(), interrupt};
  for (;;) {
    const int got = Read(data, length);
    // A report or an error ends the wait at once; only 0 leads to waiting and looking again.
    if (got != 0) return got;
    if (deadline && Platform::WaitClock::now() >= *deadline) return 0;
    const int woken = Platform::WaitForReadable(descriptors, deadline);
    if (woken == 1) return 0;                  // interrupted
    if (woken < 0) return Read(data, length);  // the deadline: one last look
  }
}

}  // namespace Zorvane
