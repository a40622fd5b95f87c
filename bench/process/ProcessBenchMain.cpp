// Whole-program timings: the built program run as a user runs it, in a home
// of its own, measured from outside. Prints one table; see README.md.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/process/CaseRunner.h"
#include "tests/support/ProgramProcess.h"

using namespace ProcessBench;

namespace {

// Printed for --help and after an unknown option or an option missing its value.
const char kUsage[] =
    "usage: process_bench [options]\n"
    "  --program PATH         the program to measure (default: this build's)\n"
    "  --filter TEXT[,TEXT]   only the cases whose full name (see --list) holds one of the\n"
    "                         texts, in any case: e.g. start/, idle/, exit/, silent, SIGTERM\n"
    "  --repetitions N        counted runs per case (default 3)\n"
    "  --idle-delay S         seconds from the start to the wake-up count (default 4)\n"
    "  --idle-seconds S       length of the wake-up count (default 10)\n"
    "  --silent-through-pipe  also make the simulated mouse silent through its pipe the moment\n"
    "                         it exists, for programs that ignore ZORVANE_SIMULATE=silent\n"
    "  --threads              each thread's wake-ups in the notes\n"
    "  --own-display          run on an Xvfb of its own even when DISPLAY is set\n"
    "  --list                 print the cases and end\n"
    "Without DISPLAY the harness starts an Xvfb of its own.\n";

// Each char goes through unsigned char because tolower on a negative char value is undefined.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// No filters selects everything; otherwise any case-insensitive substring match does, so "sigterm"
// selects both "exit/SIGTERM idle" and "exit/SIGTERM silent reconnect".
bool Selected(const std::vector<std::string>& filters, const std::string& name) {
  if (filters.empty()) return true;
  for (const std::string& filter : filters)
    if (Lower(name).find(Lower(filter)) != std::string::npos) return true;
  return false;
}

// Empty pieces are dropped: "start/,,idle/," gives {"start/", "idle/"} and "" gives none. The last
// piece sets `at` to size + 1, which ends the loop.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    if (comma > at) parts.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return parts;
}

// A whole positive number, or 0.
int Count(const char* text) {
  // The whole text must be digits: "3x", "0", "-2" and 100000 or more all give 0.
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value > 0 && value < 100000 ? static_cast<int>(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  RunnerOptions options;
  // The default program comes from the build's output folder, fixed at compile time.
  options.program = std::string(ZORVANE_OUTPUT_DIR) + "/zorvane";
  std::vector<std::string> filters;
  bool list = false, ownDisplay = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    // The next argument, or null at the end; an option that needs a value and has none falls
    // through to the error below.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Consumes the value even when it is not a valid count, returning 0 for it.
    auto number = [&] {
      int n = value ? Count(value) : 0;
      ++i;
      return n;
    };
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (option == "--program" && value) {
      options.program = argv[++i];
    } else if (option == "--filter" && value) {
      for (const std::string& part : SplitCommas(argv[++i])) filters.push_back(part);
    } else if (option == "--repetitions" && value) {
      // A 0 ends parsing at once; the check after the loop reports it.
      if ((options.repetitions = number()) == 0) break;
    } else if (option == "--idle-delay" && value) {
      // A delay of 0 is accepted: the count may begin right at the start.
      options.idleDelay = std::chrono::seconds(number());
    } else if (option == "--idle-seconds" && value) {
      if ((options.idleLength = std::chrono::seconds(number())).count() == 0) break;
    } else if (option == "--silent-through-pipe") {
      options.silentThroughPipe = true;
    } else if (option == "--threads") {
      options.threadDetail = true;
    } else if (option == "--own-display") {
      ownDisplay = true;
    } else if (option == "--list") {
      list = true;
    } else {
      std::fprintf(stderr, "process_bench: unknown option or missing value: %s\n%s", option.c_str(), kUsage);
      return 2;
    }
  }
  // Catches the invalid counts that broke out of the loop above.
  if (options.repetitions == 0 || options.idleLength.count() == 0) {
    std::fprintf(stderr, "process_bench: repetitions and idle seconds take a whole number above 0\n");
    return 2;
  }

  // Filtering comes before --list, so --list prints only the selected cases, with the same
  // prefixes the filters are matched against.
  std::vector<std::string> starts, idles, exits;
  for (const StartCase& row : StartCases())
    if (Selected(filters, "start/" + row.name)) starts.push_back(row.name);
  for (const IdleCase& row : IdleCases())
    if (Selected(filters, "idle/" + row.name)) idles.push_back(row.name);
  for (const ExitCase& row : ExitCases())
    if (Selected(filters, "exit/" + row.name)) exits.push_back(row.name);
  if (list) {
    for (const auto& name : starts) std::printf("start/%s\n", name.c_str());
    for (const auto& name : idles) std::printf("idle/%s\n", name.c_str());
    for (const auto& name : exits) std::printf("exit/%s\n", name.c_str());
    return 0;
  }

  // Kept until main returns, so its Xvfb lives through every run.
  std::unique_ptr<TestSupport::PrivateDisplay> privateDisplay;
  const char* display = std::getenv("DISPLAY");
  // Its own display when asked, or when DISPLAY is unset or empty.
  if (ownDisplay || display == nullptr || *display == '\0') {
    privateDisplay = std::make_unique<TestSupport::PrivateDisplay>();
    if (!privateDisplay->Started()) {
      std::fprintf(stderr, "process_bench: no DISPLAY, and Xvfb did not start\n");
      return 1;
    }
    options.display = privateDisplay->Name();
  } else {
    options.display = display;
  }
  // The runner requires this watch to be connected to the same display the runs use.
  WindowWatch watch(options.display);
  if (!watch.Connected()) {
    std::fprintf(stderr, "process_bench: cannot open the display %s\n", options.display.c_str());
    return 1;
  }

  // Installed before any run, so a SIGINT or SIGTERM ends the current case instead of the harness.
  CaseRunner::InstallStopHandlers();
  FigureTable table;
  CaseRunner runner(options, watch, table);
  auto progress = [&](const std::string& name) { std::fprintf(stderr, "process_bench: %s\n", name.c_str()); };
  // Cases run in table order; a stop request skips every case after it, yet the partial table is
  // still printed below.
  for (const StartCase& row : StartCases())
    if (!CaseRunner::StopRequested() && std::count(starts.begin(), starts.end(), row.name)) {
      progress("start/" + row.name);
      runner.Run(row);
    }
  for (const IdleCase& row : IdleCases())
    if (!CaseRunner::StopRequested() && std::count(idles.begin(), idles.end(), row.name)) {
      progress("idle/" + row.name);
      runner.Run(row);
    }
  for (const ExitCase& row : ExitCases())
    if (!CaseRunner::StopRequested() && std::count(exits.begin(), exits.end(), row.name)) {
      progress("exit/" + row.name);
      runner.Run(row);
    }

  // The heading records the program, the display and whether the run stopped early, so partial
  // results are not taken for full ones.
  std::cout << "program  " << options.program << "\n"
            << "display  " << options.display << (privateDisplay ? " (own Xvfb)" : "") << ", " << options.repetitions
            << " counted runs per case" << (CaseRunner::StopRequested() ? ", stopped early" : "") << "\n";
  if (!idles.empty())
    std::cout << "idle     wake-ups counted over " << options.idleLength.count() << " s from "
              << options.idleDelay.count() << " s after the start\n";
  std::cout << "\n";
  table.Print(std::cout);
  if (!idles.empty())
    std::cout << "\nA device event's handling time while idle is measured by zorvane_bench "
                 "(BM_IdleWorkerWithOneDevice).\n";
  return 0;
}
