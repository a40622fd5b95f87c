/*
 * Starts the built program with posix_spawn in an environment assembled from scratch. That
 * environment points its configuration, data and runtime folders at a test's home, and its output
 * goes to files in a private temporary folder. The process is reaped through WaitExit or the
 * destructor. PrivateDisplay picks an unused X display number and runs Xvfb on it. WaitForPath and
 * WaitForFile poll every 10 ms for up to 5 s.
 */
#include "tests/support/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Paths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;

namespace TestSupport {

namespace {

// "NAME=value" sets NAME in `env`, a bare "NAME" removes it.
void Change(std::vector<std::string>& env, const std::string& change) {
  // The name ends at the first '=', or is the whole change when there is none.
  std::string name = change.substr(0, change.find('='));
  // Matching on "NAME=" removes only that exact variable, so a change to LANG leaves LANGUAGE
  // alone, and removing before adding keeps a set from leaving a duplicate.
  std::erase_if(env, [&](const std::string& entry) { return entry.compare(0, name.size() + 1, name + "=") == 0; });
  if (change.find('=') != std::string::npos) env.push_back(change);
}

}  // namespace

ProgramProcess::ProgramProcess(const TempFolder& home, std::vector<std::string> args, std::string display,
                               const std::vector<std::string>& environment) {
  std::string binary = std::string(ZORVANE_OUTPUT_DIR) + "/zorvane";
  // Nothing else of the test's environment is inherited except DISPLAY, and the locale is fixed to
  // a Russian UTF-8 one.
  std::vector<std::string> env = {"XDG_CONFIG_HOME=" + home / "config", "XDG_DATA_HOME=" + home / "data",
                                  "XDG_RUNTIME_DIR=" + home / "run", "HOME=" + home.Path(), "LANG=ru_RU.UTF-8"};
  // The program runs a window, so it needs a display.
  if (display.empty() && std::getenv("DISPLAY")) display = std::getenv("DISPLAY");
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  // A sanitizer build of the program checks leaks with the tests' exceptions.
  env.push_back(std::string("LSAN_OPTIONS=suppressions=") + ZORVANE_SOURCE_DIR + "/tests/lsan.supp");
  // Applied after the defaults, so a change can replace or remove any of them, DISPLAY and
  // LSAN_OPTIONS included.
  for (const std::string& change : environment) Change(env, change);
  args.insert(args.begin(), binary);
  std::vector<char*> argv, envp;
  // These pointers point into `args` and `env`, which stay alive until posix_spawn below has
  // returned.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (streams_ / "stdout").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (streams_ / "stderr").c_str(), O_WRONLY | O_CREAT, 0600);
  // A failed spawn leaves pid_ at -1, so Started is false and WaitExit returns no status.
  if (posix_spawn(&pid_, binary.c_str(), &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&files);
}

ProgramProcess::~ProgramProcess() {
  // Killed and reaped only if WaitExit has not already collected it, so no zombie is left behind.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::string errors = Errors();
  if (!errors.empty()) std::fputs(errors.c_str(), stderr);
}

std::string ProgramProcess::Output() const {
  return ReadFile(streams_ / "stdout");
}

std::string ProgramProcess::Errors() const {
  return ReadFile(streams_ / "stderr");
}

std::optional<int> ProgramProcess::WaitExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return status_;
  WaitFor(
      [&] {
        int status = 0;
        // Once reaped, the status is kept, so a later call returns at once without calling waitpid
        // again for a pid that is gone.
        if (status_ || waitpid(pid_, &status, WNOHANG) != pid_) return status_.has_value();
        // Exit code 3 gives 3, and a process ended by a signal gives 128.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return true;
      },
      limit, 10ms);
  return status_;
}

void ProgramProcess::Signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

PrivateDisplay::PrivateDisplay() {
  // A number whose lock and socket are free.
  int free = 300 + getpid() % 200;
  // Starting at 300 plus the pid modulo 200 (pid 1234 starts at 334) spreads concurrent test
  // programs apart; a number is skipped while its lock file or socket exists.
  while (Platform::IsFile("/tmp/.X" + std::to_string(free) + "-lock") ||
         access(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), F_OK) == 0)
    ++free;
  number_ = std::to_string(free);
  server_ = StartProgram({"Xvfb", ":" + number_, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
  // Ready only once the server's socket appears within 5 s.
  started_ = server_ > 0 && WaitForPath("/tmp/.X11-unix/X" + number_);
}

void PrivateDisplay::Stop() {
  if (server_ <= 0) return;
  StopProgram(server_);
  server_ = -1;
  started_ = false;
  // Removed so a later search finds the number free.
  unlink(("/tmp/.X11-unix/X" + number_).c_str());
  unlink(("/tmp/.X" + number_ + "-lock").c_str());
}

bool WaitForPath(const std::string& path) {
  return WaitFor([&] { return access(path.c_str(), F_OK) == 0; }, 5s, 10ms);
}

bool WaitForFile(const std::string& path) {
  return WaitFor([&] { return Platform::IsFile(path); }, 5s, 10ms);
}

}  // namespace TestSupport
