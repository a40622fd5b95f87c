/*
 * Implements the mix-in's group walk, reaching the siblings through the control the mix-in is part
 * of.
 */
#include "toolkit/controls/GroupedButton.h"

#include "toolkit/controls/internal/ButtonGroup.h"
#include "toolkit/core/MControl.h"

namespace Nuvex {

GroupedButton::~GroupedButton() = default;

int GroupedButton::ResetGroupCheck() {
  // The mix-in's other half is the control itself.
  auto* self = dynamic_cast<MControl*>(this);
  // If the mix-in is not part of a control there are no siblings to walk, and 1 is returned
  // anyway.
  if (self == nullptr) return 1;
  const char16_t* className = self->GetClassNameW();
  for (MControl* sibling : ButtonGroup::Siblings(*self)) {
    // Both the class name and the group must match, so buttons of another class with the same
    // group name are left alone.
    if (sibling == self || !sibling->IsClass(className)) continue;
    if (activeOnly_ && (!sibling->IsVisible() || !sibling->IsEnabled())) continue;
    auto* other = dynamic_cast<GroupedButton*>(sibling);
    if (other != nullptr && other->group_ == group_) other->UncheckByGroup();
  }
  return 1;
}

}  // namespace Nuvex
