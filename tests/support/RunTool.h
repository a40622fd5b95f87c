#pragma once

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace TestSupport {

struct ToolOutcome {
  int status = -1;     // the exit status; -1 when it did not start or end normally
  std::string output;  // standard output and error together
};

// Runs one of the build's tools in `folder` to its end, its output kept.
// `lsanSuppressions` (a file) is passed to the leak checker of a sanitized
// build, whose fontconfig caches look leaked to it.
ToolOutcome RunTool(const std::string& program, const std::vector<std::string>& args, const TempFolder& folder,
                    const std::string& lsanSuppressions);

}  // namespace TestSupport
