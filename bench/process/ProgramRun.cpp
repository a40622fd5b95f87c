#include "bench/process/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace ProcessBench {

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, const std::string& logFile) {
  std::vector<std::string> argStorage = args;
  argStorage.insert(argStorage.begin(), program);
  std::vector<std::string> envStorage = env;
  std::vector<char*> argv, envp;
  for (auto& a : argStorage) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envStorage) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  // A process group of its own keeps a Ctrl+C at the harness's terminal from
  // reaching the program directly: the harness ends its runs itself. The
  // program starts with a clean signal mask and default dispositions, as a
  // program started from a desktop does.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  spawned_ = Clock::now();
  if (posix_spawn(&pid_, program.c_str(), &files, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // A descriptor that turns readable when the process ends, so the end is
  // seen at once instead of at the next poll. Kernels without it fall back
  // to polling below.
  if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ProgramRun::~ProgramRun() {
  Kill();
  if (pidfd_ >= 0) close(pidfd_);
}

void ProgramRun::Reaped(int waitStatus) {
  signalled_ = !WIFEXITED(waitStatus);
  status_ = signalled_ ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
}

std::string ProgramRun::StatusText() const {
  if (!status_) return "still running";
  return signalled_ ? "ended by signal " + std::to_string(*status_ - 128) : "exit status " + std::to_string(*status_);
}

bool ProgramRun::Running() {
  if (pid_ <= 0 || status_) return false;
  int waitStatus = 0;
  if (waitpid(pid_, &waitStatus, WNOHANG) != pid_) return true;
  Reaped(waitStatus);
  return false;
}

bool ProgramRun::Signal(int sig) {
  return Running() && kill(pid_, sig) == 0;
}

std::optional<Clock::time_point> ProgramRun::WaitGone(std::chrono::milliseconds limit,
                                                      const std::function<bool()>& keepGoing) {
  if (pid_ <= 0) return std::nullopt;
  Clock::time_point end = Clock::now() + limit;
  while (Running()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0 || (keepGoing && !keepGoing())) return std::nullopt;
    if (pidfd_ >= 0) {
      // The end wakes the poll at once; the slice only bounds how late a
      // request to stop is seen.
      pollfd watched{pidfd_, POLLIN, 0};
      int slice = static_cast<int>(std::min<long>(left.count() + 1, 100));
      if (poll(&watched, 1, slice) < 0 && errno != EINTR) return std::nullopt;
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  return Clock::now();
}

void ProgramRun::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  int waitStatus = 0;
  while (waitpid(pid_, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  Reaped(waitStatus);
}

bool ProgramRun::Tell(const std::string& pipe, const std::string& line) {
  // Non-blocking: opening a pipe nobody reads fails instead of waiting.
  int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text = line + "\n";
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

}  // namespace ProcessBench
