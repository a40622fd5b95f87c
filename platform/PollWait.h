#pragma once

#include <chrono>
#include <optional>
#include <span>

namespace Platform {

using WaitClock = std::chrono::steady_clock;
// No value: wait without limit.
using WaitDeadline = std::optional<WaitClock::time_point>;

// Sleeps until one of `descriptors` is readable (or reports an error or a
// hang-up, which a read then returns) or until `deadline`. Returns the index
// of the first such descriptor, or -1 when the deadline passed first.
// Negative descriptors are ignored; with none left and no deadline the call
// would never return, so it returns -1 at once instead. Signals do not end
// the wait early.
int WaitForReadable(std::span<const int> descriptors, WaitDeadline deadline);

// The deadline `milliseconds` from now; a negative value means none.
WaitDeadline DeadlineAfter(int milliseconds);

}  // namespace Platform
