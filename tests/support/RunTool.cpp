/*
 * Runs a program to its end in `folder` with the given arguments. Its standard output and error
 * are captured together in folder/output.txt, and the function reports its exit status and that
 * text.
 */
#include "tests/support/RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TestSupport {

ToolOutcome RunTool(const std::string& program, const std::vector<std::string>& args, const TempFolder& folder,
                    const std::string& lsanSuppressions) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  const std::string log = folder / "output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error becomes a copy of the freshly truncated output file, so both streams interleave
  // in one file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
  std::vector<std::string> env = {"LSAN_OPTIONS=suppressions=" + lsanSuppressions};
  for (char** e = environ; *e != nullptr; ++e) {
    // The test's environment is passed on, except that its own LSAN_OPTIONS gives way to the
    // suppression file.
    if (std::string(*e).rfind("LSAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  }
  std::vector<char*> rawEnv;
  for (std::string& e : env) rawEnv.push_back(e.data());
  rawEnv.push_back(nullptr);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), rawEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  ToolOutcome outcome;
  // A spawn failure returns status -1 with empty output.
  if (started != 0) return outcome;
  int status = 0;
  // A process ended by a signal keeps status -1, and its output is read either way.
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  outcome.output = ReadFile(log);
  return outcome;
}

}  // namespace TestSupport
