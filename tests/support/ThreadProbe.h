#pragma once

// What another thread of this process is doing, as the kernel reports it in
// /proc: lets a test wait until a thread really sleeps in the call it is
// about (a poll, a lock, a join) instead of guessing with a sleep.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace TestSupport {

// The kernel's id of the calling thread.
inline pid_t ThisThreadId() {
  return static_cast<pid_t>(syscall(SYS_gettid));
}

// A system call a thread sleeps in: its number and its arguments.
struct SleepingCall {
  long number = -1;
  std::array<unsigned long long, 6> args{};
};

// Reads a /proc/.../syscall file.
inline std::optional<SleepingCall> SleepingCallIn(const std::string& syscallFile) {
  std::ifstream file(syscallFile);
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  std::istringstream fields(line);
  SleepingCall call;
  if (!(fields >> call.number) || call.number < 0) return std::nullopt;  // "running" or -1
  for (unsigned long long& arg : call.args) fields >> std::hex >> arg;
  return call;
}

// The system call thread `tid` of this process sleeps in; nothing while the
// thread runs (or is runnable), has ended, or sleeps outside a system call.
// The kernel reports a call only for a thread that is not running, so a
// thread seen here has found nothing to do and gone to sleep.
inline std::optional<SleepingCall> SleepingIn(pid_t tid) {
  if (tid <= 0) return std::nullopt;
  return SleepingCallIn("/proc/self/task/" + std::to_string(tid) + "/syscall");
}

// The same for the main thread of another process of the user's, e.g. a
// program a test started.
inline std::optional<SleepingCall> ProcessSleepingIn(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  return SleepingCallIn("/proc/" + std::to_string(pid) + "/syscall");
}

// Whether thread `tid` sleeps inside system call `number` (SYS_ppoll,
// SYS_poll, SYS_futex, ...).
inline bool SleepsIn(pid_t tid, long number) {
  std::optional<SleepingCall> call = SleepingIn(tid);
  return call && call->number == number;
}

// Whether thread `tid` of this process still exists.
inline bool ThreadExists(pid_t tid) {
  return tid > 0 && access(("/proc/self/task/" + std::to_string(tid)).c_str(), F_OK) == 0;
}

}  // namespace TestSupport
