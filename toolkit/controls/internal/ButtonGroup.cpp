/*
 * Picks the sibling list by the parent's type: a host window's top-level controls, else a
 * control's children, else an empty list.
 */
#include "toolkit/controls/internal/ButtonGroup.h"

#include "toolkit/core/MControl.h"
#include "toolkit/core/MHostWindow.h"

namespace Nuvex {

std::vector<MControl*> ButtonGroup::Siblings(const MControl& self) {
  MObject* parent = self.GetParantObject();
  if (auto* host = dynamic_cast<MHostWindow*>(parent)) return host->GetControls();
  if (auto* control = dynamic_cast<MControl*>(parent)) return control->GetControls();
  return {};
}

}  // namespace Nuvex
