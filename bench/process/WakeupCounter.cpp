/*
 * Counts the context switches, voluntary plus involuntary, of each thread of one process by
 * reading its per-thread folders under /proc. Begin clears the map, samples once and makes that
 * sample each thread's baseline; later Sample calls overwrite the latest count and mark which
 * threads were present. Total and Threads report latest minus baseline. Threads are keyed by id
 * and start time, so a reused thread id counts as a separate thread, and a thread absent from the
 * latest sample keeps its counts and is reported as gone.
 */
#include "bench/process/WakeupCounter.h"

#include <dirent.h>

#include <fstream>
#include <sstream>

namespace ProcessBench {
namespace {

struct Figures {
  std::string name;
  unsigned long long startTime = 0;
  std::uint64_t switches = 0;
};

// One thread's name, start time and switches; false when it is gone.
bool ReadThread(const std::string& folder, Figures* figures) {
  // Only the first line of stat is read; an unreadable file means the thread ended.
  std::ifstream stat(folder + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // "tid (name) state ppid ...": the name may hold blanks and parentheses,
  // so the fields are counted from the last ')'. The start time is field 22.
  std::size_t open = line.find('('), close = line.rfind(')');
  // Without both parentheses in order the name and fields cannot be located.
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  figures->name = line.substr(open + 1, close - open - 1);
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  // The first word after ')' is field 3 (the state), so counting starts at 3 and stops once field
  // 22 is read.
  for (int number = 3; number <= 22 && fields >> field; ++number)
    if (number == 22) figures->startTime = std::stoull(field);

  std::ifstream status(folder + "/status");
  bool voluntary = false, involuntary = false;
  figures->switches = 0;
  while (std::getline(status, line)) {
    std::istringstream words(line);
    std::string key;
    std::uint64_t value = 0;
    // Lines that are not a key followed by a number are skipped.
    if (!(words >> key >> value)) continue;
    if (key == "voluntary_ctxt_switches:") {
      figures->switches += value;
      voluntary = true;
    } else if (key == "nonvoluntary_ctxt_switches:") {
      figures->switches += value;
      involuntary = true;
    }
  }
  // Both switch counts must be present, else the thread is treated as gone.
  return voluntary && involuntary;
}

}  // namespace

void WakeupCounter::Begin() {
  threads_.clear();
  Sample();
  // Baselines equal the latest counts, so Total right after Begin is 0.
  for (auto& [key, entry] : threads_) entry.first = entry.last;
}

bool WakeupCounter::Sample() {
  std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) return false;
  // Cleared so only threads listed in this sample end up marked as seen.
  for (auto& [key, entry] : threads_) entry.seen = false;
  while (dirent* item = readdir(folder)) {
    // Skips "." and ".." and anything else not starting with a digit.
    if (item->d_name[0] < '0' || item->d_name[0] > '9') continue;
    Figures figures;
    if (!ReadThread(tasks + "/" + item->d_name, &figures)) continue;  // ended between listing and reading
    // operator[] creates the entry the first time this id and start time pair is seen.
    Entry& entry = threads_[{static_cast<pid_t>(std::stol(item->d_name)), figures.startTime}];
    entry.name = figures.name;
    entry.last = figures.switches;
    entry.seen = true;
  }
  closedir(folder);
  return true;
}

std::uint64_t WakeupCounter::Total() const {
  std::uint64_t total = 0;
  // A thread with a baseline of 120 and a latest count of 155 adds 35.
  for (const auto& [key, entry] : threads_) total += entry.last - entry.first;
  return total;
}

std::vector<WakeupCounter::Thread> WakeupCounter::Threads() const {
  std::vector<Thread> threads;
  for (const auto& [key, entry] : threads_)
    threads.push_back({key.first, entry.name, entry.last - entry.first, !entry.seen});
  return threads;
}

}  // namespace ProcessBench
