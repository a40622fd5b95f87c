#include "bench/process/PrivateHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace ProcessBench {

PrivateHome::PrivateHome() {
  // The runtime folder is private to its user, as a session's is.
  for (const char* name : {"config", "data", "cache", "state", "run"})
    mkdir((folder_ / name).c_str(), std::string(name) == "run" ? 0700 : 0755);
}

std::vector<std::string> PrivateHome::Environment(const std::string& display,
                                                  const std::vector<std::string>& extra) const {
  std::vector<std::string> env = {"HOME=" + folder_.Path(),
                                  "XDG_CONFIG_HOME=" + folder_ / "config",
                                  "XDG_DATA_HOME=" + folder_ / "data",
                                  "XDG_CACHE_HOME=" + folder_ / "cache",
                                  "XDG_STATE_HOME=" + folder_ / "state",
                                  "XDG_RUNTIME_DIR=" + folder_ / "run",
                                  "LANG=C.UTF-8",
                                  "DISPLAY=" + display};
  const char* path = std::getenv("PATH");
  env.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
  // The display's cookie is found through the real home unless named; the
  // program's home is not the user's, so name it.
  if (const char* authority = std::getenv("XAUTHORITY")) {
    env.push_back(std::string("XAUTHORITY=") + authority);
  } else if (const char* home = std::getenv("HOME")) {
    std::string cookie = std::string(home) + "/.Xauthority";
    if (access(cookie.c_str(), R_OK) == 0) env.push_back("XAUTHORITY=" + cookie);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

}  // namespace ProcessBench
