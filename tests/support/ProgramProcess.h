#pragma once

// The real program started as a user would start it, and a display of a
// test's own, for tests that run whole processes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace TestSupport {

class ProgramProcess {
 public:
  // The program of the build with `args`, its folders under `home`, on
  // `display` (empty: the test's own $DISPLAY, if any). `environment`
  // changes what the program gets: "NAME=value" sets a variable, a bare
  // "NAME" removes it.
  ProgramProcess(const TempFolder& home, std::vector<std::string> args, std::string display = "",
                 const std::vector<std::string>& environment = {});
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The exit status once the process has ended within `limit`.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  void Signal(int sig);
  // What the program has written to its standard output and error so far
  // (kept apart from `home`); the errors are also passed on to the test's
  // own standard error at the end.
  std::string Output() const;
  std::string Errors() const;

 private:
  TempFolder streams_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An Xvfb on a free display number, killed (its lock and socket removed)
// by Stop or at the end.
class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay() { Stop(); }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // Whether the server accepts connections.
  bool Started() const { return started_; }
  std::string Name() const { return ":" + number_; }
  void Stop();

 private:
  std::string number_;
  pid_t server_ = -1;
  bool started_ = false;
};

// Waits up to 5 s for a path to exist / for a regular file.
bool WaitForPath(const std::string& path);
bool WaitForFile(const std::string& path);

}  // namespace TestSupport
