#pragma once

#include <string>

namespace Zorvane {

// Where a button's text snippet is typed: the focused window of the desktop
// (TextTyperSink) in the program, a recorder in tests.
class TextSink {
 public:
  virtual ~TextSink() = default;
  // Types `utf8`; an empty text pastes an empty clipboard. False when it
  // could not be typed (no display, for one). Called on the device worker.
  virtual bool Type(const std::string& utf8) = 0;
};

}  // namespace Zorvane
