#pragma once

// A home of the program's own for one benchmark case: its settings, data,
// cache and runtime folders under a temporary folder, so a run never reads or
// writes the user's files and never meets another running instance.

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace ProcessBench {

class PrivateHome {
 public:
  PrivateHome();
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  // The whole environment of a run on `display`, plus `extra` ("NAME=value").
  // Nothing else is inherited but PATH and the display's authority.
  std::vector<std::string> Environment(const std::string& display, const std::vector<std::string>& extra) const;

  // Where the program's output goes, and where its simulated mouse listens.
  std::string LogFile() const { return folder_ / "program.log"; }
  std::string SimulatorPipe() const { return folder_ / "run/zorvane-simulator"; }

 private:
  TestSupport::TempFolder folder_;
};

}  // namespace ProcessBench
