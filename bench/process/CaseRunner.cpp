/*
 * Runs the process benchmark cases against the real program and adds one figure per case to the
 * shared table: milliseconds from spawn to the first painted main window, wake-ups per second
 * while idle, and milliseconds from an exit request until the process is gone. Each Run overload
 * starts the program through ProgramRun in a private home, with an environment that may select a
 * simulated mouse, and hands its pid to the WindowWatch. A run that goes wrong adds to failedRuns
 * and a note instead of a value. Every wait polls the stop flag, which only the handlers from
 * InstallStopHandlers set, and a stop ends the case without a value for that run.
 */
#include "bench/process/CaseRunner.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "bench/process/PrivateHome.h"
#include "bench/process/WakeupCounter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;

namespace ProcessBench {
namespace {

// Written only by the signal handler and read by every wait; a volatile sig_atomic_t is the type a
// handler may legally write.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
  stopRequested = 1;
}

// Gives fractional milliseconds, so 1500 µs becomes 1.5 rather than being cut to 1.
double Milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

// A start with a silent mouse is as fast as one with an answering mouse when
// its median is no further above than the answering runs' spread, a tenth of
// their median or 10 ms, whichever is largest.
bool AsFastAsAnswering(const FigureTable& table, const Figure& silent) {
  const Figure* answering = table.Find(silent.group, "answering");
  // With no answering figure, or one whose runs all failed, there is nothing to compare against,
  // so the target counts as met.
  if (answering == nullptr || answering->values.empty()) return true;
  // Answering values 100, 120 and 180 give a spread of 80, a tenth of 12 and a floor of 10, so the
  // noise is 80 and a silent median up to 200 passes.
  double noise = std::max({answering->Max() - answering->Min(), answering->Median() / 10, 10.0});
  return silent.Median() <= answering->Median() + noise;
}

// How long the idle program settles after its first paint before an exit is
// requested, and how long it gets to act on lines sent into its pipe.
constexpr auto kSettle = 1000ms;
constexpr auto kAfterLines = 1000ms;

}  // namespace

CaseRunner::CaseRunner(RunnerOptions options, WindowWatch& watch, FigureTable& table)
    : options_(std::move(options)), watch_(watch), table_(table) {}

void CaseRunner::InstallStopHandlers() {
  // Both signals only set the flag, so the benchmark finishes the current step and reports instead
  // of dying at once.
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool CaseRunner::StopRequested() {
  return stopRequested != 0;
}

// The entry is added to the home's environment; Device::None adds nothing.
std::vector<std::string> CaseRunner::Extra(Device device) const {
  switch (device) {
    case Device::Answering:
      return {"ZORVANE_SIMULATE=1"};
    case Device::Silent:
      return {"ZORVANE_SIMULATE=silent"};
    case Device::None:
      break;
  }
  return {};
}

// Sleeps in slices of at most 50 ms, so a stop or the program's end is seen within about that
// time. True only if the moment was reached with the program running and no stop.
bool CaseRunner::SleepUntil(Clock::time_point moment, ProgramRun& run) const {
  while (Clock::now() < moment) {
    if (StopRequested() || !run.Running()) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(moment - Clock::now(), 50ms));
  }
  return !StopRequested() && run.Running();
}

std::string CaseRunner::ReplyMode(const PrivateHome& home) const {
  std::error_code error;
  // The log's size before "show" is sent, so only text written after the request is searched.
  auto offset = std::filesystem::file_size(home.LogFile(), error);
  if (error || !ProgramRun::Tell(home.SimulatorPipe(), "show")) return "";
  std::string mode;
  TestSupport::WaitFor(
      [&] {
        std::string said = TestSupport::ReadFile(home.LogFile()).substr(offset);
        std::size_t at = said.find("; replies ");
        if (at == std::string::npos) return false;
        // Skips the ten characters of "; replies " to reach the mode word.
        at += 10;
        std::size_t end = said.find_first_of(" \n", at);
        mode = said.substr(at, end == std::string::npos ? std::string::npos : end - at);
        return true;
      },
      1s, 10ms);
  // Empty when the log size can't be read, the pipe refuses "show", or no reply line appears
  // within 1 s.
  return mode;
}

std::string CaseRunner::Ended(ProgramRun& run) {
  if (run.Running()) return "";
  return "the program ended (" + run.StatusText() + ")";
}

void CaseRunner::Run(const StartCase& row) {
  // Added before any run, so a case whose every run fails still appears in the table.
  Figure& figure = table_.Add({"start to first paint", row.name, "ms", {}, "", {}, {}, 0});
  if (row.device == Device::Silent) {
    figure.target = "as fast as answering";
    figure.meetsTarget = [this](const Figure& self) { return AsFastAsAnswering(table_, self); };
  }
  std::optional<PrivateHome> shared;
  // Without firstStart one home serves every run; with it each run gets a fresh home and needs no
  // warm-up.
  if (!row.firstStart) shared.emplace();
  // In a home the program ran in before, a first run (not counted) creates
  // its store and settings, as on any day but the first.
  int warmUps = row.firstStart ? 0 : 1;
  for (int i = 0; i < warmUps + options_.repetitions && !StopRequested(); ++i) {
    std::optional<PrivateHome> fresh;
    const PrivateHome& home = row.firstStart ? fresh.emplace() : *shared;
    ProgramRun run(options_.program, {}, home.Environment(options_.display, Extra(row.device)), home.LogFile());
    if (!run.Started()) {
      figure.failedRuns++;
      figure.notes.push_back("cannot start " + options_.program);
      return;
    }
    watch_.Follow(run.Pid());
    bool toldSilent = false;
    // Called repeatedly during the wait; toldSilent is set only when the pipe accepts, so the line
    // is retried until it does and then sent no more.
    auto painted = watch_.WaitFirstPaint(run.SpawnTime() + options_.paintLimit, [&] {
      if (row.device == Device::Silent && options_.silentThroughPipe && !toldSilent)
        toldSilent = ProgramRun::Tell(home.SimulatorPipe(), "silent");
      return run.Running() && !StopRequested();
    });
    if (StopRequested()) return;
    if (!painted) {
      figure.failedRuns++;
      std::string ended = Ended(run);
      figure.notes.push_back(!ended.empty() ? ended + " before its first paint"
                                            : "no painted main window within " +
                                                  std::to_string(options_.paintLimit.count()) + " s");
      continue;
    }
    if (row.device == Device::Silent) {
      // A program that does not take the silent mode from its environment
      // would measure an answering mouse here.
      std::string mode = ReplyMode(home);
      if (mode != "silent") {
        figure.failedRuns++;
        figure.notes.push_back(
            "the simulated mouse replied '" + mode +
            "', not 'silent' (the program ignores ZORVANE_SIMULATE=silent: try --silent-through-pipe)");
        continue;
      }
    }
    // The warm-up run (i is 0 when warmUps is 1) is measured but not kept; a paint 850 ms after
    // spawn records 850.
    if (i >= warmUps) figure.values.push_back(Milliseconds(*painted - run.SpawnTime()));
  }
}

void CaseRunner::Run(const IdleCase& row) {
  Figure& figure = table_.Add({"idle wake-ups per second", row.name, "/s", {}, "median < 5/s", {}, {}, 0});
  figure.meetsTarget = [](const Figure& self) { return self.Median() < 5; };
  // One home for all runs, so every run after the first finds the store and settings already made.
  PrivateHome home;
  std::vector<std::string> args;
  if (row.hidden) args.push_back("-autorun");
  for (int i = 0; i < options_.repetitions && !StopRequested(); ++i) {
    ProgramRun run(options_.program, args, home.Environment(options_.display, Extra(row.device)), home.LogFile());
    if (!run.Started()) {
      figure.failedRuns++;
      figure.notes.push_back("cannot start " + options_.program);
      return;
    }
    watch_.Follow(run.Pid());
    WakeupCounter counter(run.Pid());
    // Counting starts only once idleDelay has passed since spawn.
    bool counted = SleepUntil(run.SpawnTime() + options_.idleDelay, run);
    Clock::time_point begin = Clock::now();
    if (counted) counter.Begin();
    // Often enough that a thread ending during the count loses little.
    for (Clock::time_point next = begin + 50ms; counted && next < begin + options_.idleLength; next += 50ms)
      counted = SleepUntil(next, run) && counter.Sample();
    counted = counted && SleepUntil(begin + options_.idleLength, run) && counter.Sample();
    Clock::time_point end = Clock::now();
    if (StopRequested()) return;
    if (!counted) {
      figure.failedRuns++;
      std::string ended = Ended(run);
      figure.notes.push_back((ended.empty() ? "its threads could not be read" : ended) + " during the count");
      continue;
    }
    std::optional<bool> shown = watch_.MainWindowShown();
    if (!shown) {
      figure.notes.push_back("run " + std::to_string(i + 1) + ": no main window found");
    } else if (*shown == row.hidden) {
      figure.notes.push_back("run " + std::to_string(i + 1) + ": the main window was " +
                             (*shown ? "shown" : "not shown"));
    }
    // The rate uses the span actually measured, so oversleeping lowers it rather than inflating
    // it: 23 switches over 10.0 s give 2.3/s.
    double seconds = std::chrono::duration<double>(end - begin).count();
    figure.values.push_back(static_cast<double>(counter.Total()) / seconds);
    if (options_.threadDetail) {
      std::vector<WakeupCounter::Thread> threads = counter.Threads();
      // Busiest threads first; threads that never switched are left out, and each entry is cut to
      // the 96-byte buffer.
      std::sort(threads.begin(), threads.end(), [](const auto& a, const auto& b) { return a.switches > b.switches; });
      std::string line = "run " + std::to_string(i + 1) + ": threads woken";
      for (const auto& thread : threads) {
        if (thread.switches == 0) continue;
        char text[96];
        std::snprintf(text, sizeof text, " %s[%d]%s %.1f/s", thread.name.c_str(), static_cast<int>(thread.tid),
                      thread.ended ? " (ended)" : "", static_cast<double>(thread.switches) / seconds);
        line += text;
      }
      figure.notes.push_back(counter.Total() == 0 ? "run " + std::to_string(i + 1) + ": no thread woke" : line);
    }
  }
}

void CaseRunner::Run(const ExitCase& row) {
  Figure& figure = table_.Add({"exit to process gone", row.name, "ms", {}, "median < 50 ms, max < 200 ms", {}, {}, 0});
  figure.meetsTarget = [](const Figure& self) { return self.Median() < 50 && self.Max() < 200; };
  PrivateHome home;
  for (int i = 0; i < options_.repetitions && !StopRequested(); ++i) {
    ProgramRun run(options_.program, {}, home.Environment(options_.display, Extra(row.device)), home.LogFile());
    if (!run.Started()) {
      figure.failedRuns++;
      figure.notes.push_back("cannot start " + options_.program);
      return;
    }
    watch_.Follow(run.Pid());
    auto painted =
        watch_.WaitFirstPaint(run.SpawnTime() + options_.paintLimit, [&] { return run.Running() && !StopRequested(); });
    std::string problem;
    if (!painted) problem = "no painted main window within " + std::to_string(options_.paintLimit.count()) + " s";
    // The program gets kSettle after its first paint before anything is sent or requested.
    if (problem.empty() && !SleepUntil(*painted + kSettle, run)) problem = "settling";
    for (const std::string& line : row.before) {
      // Lines go in order, and once one is refused the later ones are not sent, since problem is
      // no longer empty.
      if (problem.empty() && !ProgramRun::Tell(home.SimulatorPipe(), line))
        problem = "the simulated mouse's pipe took no '" + line + "'";
    }
    // The extra wait is only for cases that sent lines.
    if (problem.empty() && !row.before.empty() && !SleepUntil(Clock::now() + kAfterLines, run))
      problem = "acting on the lines sent";
    if (StopRequested()) return;
    if (!problem.empty()) {
      figure.failedRuns++;
      std::string ended = Ended(run);
      figure.notes.push_back(ended.empty() ? problem : ended + " before the exit request");
      continue;
    }
    // Taken before the request, so the request's own cost is part of the figure.
    Clock::time_point requested = Clock::now();
    if (!row.request(run)) {
      figure.failedRuns++;
      figure.notes.push_back("the exit could not be requested");
      continue;
    }
    auto gone = run.WaitGone(options_.exitLimit, [] { return !StopRequested(); });
    if (StopRequested()) return;
    if (!gone) {
      figure.failedRuns++;
      figure.notes.push_back("still running " + std::to_string(options_.exitLimit.count()) +
                             " s after the request; killed");
      continue;
    }
    figure.values.push_back(Milliseconds(*gone - requested));
    // A nonzero exit status is noted, but the time is still counted.
    if (run.Status() != 0) figure.notes.push_back("run " + std::to_string(i + 1) + ": " + run.StatusText());
  }
}

}  // namespace ProcessBench
