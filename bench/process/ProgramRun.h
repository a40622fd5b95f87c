#pragma once

// One run of the program as a separate process: started with an environment
// of its own, told things through its simulated mouse's pipe, signalled, and
// timed until it is gone. The destructor kills and reaps what is still
// running, so no run outlives the harness's bookkeeping.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ProcessBench {

using Clock = std::chrono::steady_clock;

class ProgramRun {
 public:
  // Starts `program` with `args` and exactly `env`; its output is appended
  // to `logFile`. Started() says whether the process exists.
  ProgramRun(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& logFile);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The moment just before the process was created.
  Clock::time_point SpawnTime() const { return spawned_; }

  // Whether the process has not ended yet (reaps it when it has).
  bool Running();
  // Sends `sig`; false when the process is gone.
  bool Signal(int sig);
  // Waits until the process has been reaped, `limit` has passed or
  // `keepGoing` (asked about every 100 ms) says to stop. The moment it was
  // reaped, or nothing.
  std::optional<Clock::time_point> WaitGone(std::chrono::milliseconds limit,
                                            const std::function<bool()>& keepGoing = {});
  // The exit status once reaped: the code of a normal exit, 128 + the signal
  // of a killed process.
  std::optional<int> Status() const { return status_; }
  // How it ended, in words: "exit status N" or "ended by signal N".
  std::string StatusText() const;
  // Ends the process at once and reaps it.
  void Kill();

  // Writes one line into the simulated mouse's pipe at `pipe`; false when the
  // pipe does not exist or nobody reads it.
  static bool Tell(const std::string& pipe, const std::string& line);

 private:
  void Reaped(int waitStatus);

  pid_t pid_ = -1;
  int pidfd_ = -1;
  Clock::time_point spawned_{};
  std::optional<int> status_;
  bool signalled_ = false;
};

}  // namespace ProcessBench
