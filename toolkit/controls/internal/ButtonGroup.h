#pragma once

#include <vector>

#include "toolkit/core/Forward.h"

namespace Nuvex {

// The siblings a grouped button (radio, colour swatch, group push button)
// walks to keep one checked per group.
class ButtonGroup {
 public:
  ButtonGroup() = delete;

  // The dialog's top-level controls when the parent is a dialog (a host
  // window), else the parent control's children; `self` included. A copy:
  // the walk that follows may repaint, and a list never changes under it.
  // Empty without a parent.
  static std::vector<MControl*> Siblings(const MControl& self);
};

}  // namespace Nuvex
