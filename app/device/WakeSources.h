#pragma once

#include <vector>

namespace Zorvane {

// What a sleeping thread waits for before some work has something to do:
// the descriptors that become readable then, or `ready` when it has
// something already.
struct WakeSources {
  std::vector<int> descriptors;
  bool ready = false;
};

}  // namespace Zorvane
