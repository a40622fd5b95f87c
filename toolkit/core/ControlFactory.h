#pragma once

#include "toolkit/core/CRect.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// Turns a class name into a new control. One table lists every class name
// with the two sets it belongs to (names a dialog may create, names a panel
// may create) and its constructor; a name without a constructor in this
// build creates nothing, like a name outside the set.
class NUVEX_API ControlFactory {
 public:
  enum Set { Dialog, Panel };

  ControlFactory() = delete;

  // A new control (not yet in any list, without a manager), or null when
  // the name is null, empty, outside the set (names are case-sensitive) or
  // has no constructor yet. Responds is always 1.
  static MControl* Create(Set set, MObject* parent, const char16_t* className, UINT id, CRect rc, const char16_t* title,
                          BOOL visible, BOOL enabled);
  // Whether `className` belongs to the set, constructor or not.
  static bool Accepts(Set set, const char16_t* className);
};

}  // namespace Nuvex
