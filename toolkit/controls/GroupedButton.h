#pragma once

#include "toolkit/core/CString.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// What a button that keeps one checked per group (radios, colour swatches,
// group push buttons) adds to its control class: the group's name and the
// walk that unchecks the others. The members of a group are the siblings
// (the dialog's top-level controls when the parent is a dialog, else the
// parent's children) that answer the same class name and carry the same
// group name, compared exactly; the empty name is a group too. Only ever
// mixed into a control class.
class NUVEX_API GroupedButton {
 public:
  void SetGroupName(const char16_t* name) { group_ = name; }
  CString GetGroupName() const { return group_; }
  // Unchecks, silently, every other member of the group; 1.
  int ResetGroupCheck();
  // Unchecked by another member of the group: no notification.
  virtual void UncheckByGroup() = 0;

 protected:
  // With `activeOnly`, hidden and disabled members keep their check.
  GroupedButton(const char16_t* group, bool activeOnly) : group_(group), activeOnly_(activeOnly) {}
  virtual ~GroupedButton();

 private:
  CString group_;
  bool activeOnly_;
};

}  // namespace Nuvex
