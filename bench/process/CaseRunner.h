#pragma once

// Runs the cases of the tables against the built program, each the chosen
// number of times, and puts one figure per case into the table.

#include <chrono>
#include <string>
#include <vector>

#include "bench/process/CaseTables.h"
#include "bench/process/FigureTable.h"
#include "bench/process/WindowWatch.h"

namespace ProcessBench {

class PrivateHome;

struct RunnerOptions {
  std::string program;
  std::string display;
  int repetitions = 3;
  std::chrono::seconds idleDelay{4};    // from the start to the count
  std::chrono::seconds idleLength{10};  // how long the count runs
  std::chrono::seconds paintLimit{60};  // a start slower than this failed
  std::chrono::seconds exitLimit{60};   // an exit slower than this failed
  bool silentThroughPipe = false;       // also make the mouse silent through its pipe, as soon as it exists
  bool threadDetail = false;            // each thread's wake-ups in the notes
};

class CaseRunner {
 public:
  // `watch` must be connected to `options.display`.
  CaseRunner(RunnerOptions options, WindowWatch& watch, FigureTable& table);

  void Run(const StartCase& row);
  void Run(const IdleCase& row);
  void Run(const ExitCase& row);

  // Makes SIGINT and SIGTERM of the harness end the running case (its
  // program killed) and skip the rest.
  static void InstallStopHandlers();
  static bool StopRequested();

 private:
  std::vector<std::string> Extra(Device device) const;
  // Waits until `moment`; false when the run ended or a stop was requested.
  bool SleepUntil(Clock::time_point moment, ProgramRun& run) const;
  // The simulated mouse's reply mode as it says itself, read from the
  // program's output; empty when it did not say within a second.
  std::string ReplyMode(const PrivateHome& home) const;
  static std::string Ended(ProgramRun& run);

  RunnerOptions options_;
  WindowWatch& watch_;
  FigureTable& table_;
};

}  // namespace ProcessBench
