#pragma once

// What the harness runs: one table per measurement, one row per case. A new
// start condition, idle state or way of ending the program is one more row.

#include <functional>
#include <string>
#include <vector>

#include "bench/process/ProgramRun.h"

namespace ProcessBench {

// Where the program's devices come from during a run.
enum class Device {
  Answering,  // the simulated mouse, answering every request
  Silent,     // the simulated mouse, never answering
  None,       // the real HID back-end; no supported mouse is plugged in
};

// Start to the first painted main window.
struct StartCase {
  std::string name;
  Device device;
  bool firstStart;  // a home the program has never run in (its store is created), else one it ran in before
};

// Wake-ups of an idle program, counted a while after its start.
struct IdleCase {
  std::string name;
  Device device;
  bool hidden;  // started as at login, without showing its window
};

// Asks a running program to end; false when the request could not be made.
using ExitRequest = std::function<bool(ProgramRun&)>;

// The moment an exit is requested to the moment the process is gone. The run
// starts, waits for its first paint, settles, sends `before` into the
// simulated mouse's pipe (when there are such lines: a short pause then lets
// the program act on them) and requests the exit.
struct ExitCase {
  std::string name;
  Device device;
  std::vector<std::string> before;
  ExitRequest request;
};

const std::vector<StartCase>& StartCases();
const std::vector<IdleCase>& IdleCases();
const std::vector<ExitCase>& ExitCases();

}  // namespace ProcessBench
