#pragma once

#include <string_view>

#include "app/device/sim/SimulatorSetup.h"

namespace Zorvane {

// How the simulated world starts, from the words of ZORVANE_SIMULATE: a
// comma-separated list, blanks around a word ignored.
//
// | word   | effect                                       |
// |--------|----------------------------------------------|
// | silent | the devices never answer a request           |
// | junk   | they answer with garbage                     |
//
// Any other word only turns the simulator on ("1", "yes"), so a list meant
// for a later version still starts it; of two reply modes the last wins.
struct SimulatorOptions {
  ResponseMode replies = ResponseMode::Normal;

  static SimulatorOptions FromWords(std::string_view words);
};

}  // namespace Zorvane
