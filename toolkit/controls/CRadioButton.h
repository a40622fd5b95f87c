#pragma once

#include "toolkit/controls/CCheckButton.h"
#include "toolkit/controls/GroupedButton.h"

namespace Nuvex {

// A radio button: drawn and handled as a check box, but a click or Space
// only ever checks it, and checking it unchecks (silently) every other
// radio button of the same group name among its siblings: the dialog's
// top-level controls when its parent is a dialog, else the parent's
// children. Names are compared exactly; the empty name is a group too.
class NUVEX_API CRadioButton : public CCheckButton, public GroupedButton {
 public:
  CRadioButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  const char16_t* GetClassNameW() override;  // "RadioButton"

  // As a check box's; becoming checked also unchecks the group.
  int SetCheck(int check) override;
  // Stores the check and the matching state and repaints, whatever the
  // enabled flag and the group.
  void SetControlCheck(int check);
  void UncheckByGroup() override;

 protected:
  void CheckByClick() override;
  int CheckBySpace() override;
};

}  // namespace Nuvex
