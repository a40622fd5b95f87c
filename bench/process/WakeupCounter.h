#pragma once

// How often a process's threads were switched in: voluntary plus involuntary
// context switches of every thread, read from /proc. Threads come and go
// during a count; each is known by its id and start time (ids are reused),
// a thread started during the count counts from zero, and one that ended
// keeps what it had at the last sample, so sample often.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ProcessBench {

class WakeupCounter {
 public:
  struct Thread {
    pid_t tid = 0;
    std::string name;
    std::uint64_t switches = 0;  // since the count began
    bool ended = false;          // gone at the last sample
  };

  explicit WakeupCounter(pid_t pid) : pid_(pid) {}

  // Begins the count at the threads' present figures.
  void Begin();
  // Reads every thread's figures; false when the process is gone.
  bool Sample();

  std::uint64_t Total() const;
  std::vector<Thread> Threads() const;

 private:
  struct Entry {
    std::string name;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    bool seen = false;
  };
  using Key = std::pair<pid_t, unsigned long long>;  // thread id, start time

  pid_t pid_;
  std::map<Key, Entry> threads_;
};

}  // namespace ProcessBench
