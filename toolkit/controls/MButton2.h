#pragma once

#include "toolkit/controls/GroupedButton.h"
#include "toolkit/controls/MButton.h"

namespace Nuvex {

// A push button that stays selected: a click checks it (also when it was
// checked already), unchecks the other MButton2 of its group among its
// siblings and sends Click. It shows its pressed frame while checked, also
// when disabled. Nine-slice corner 10.
class NUVEX_API MButton2 : public MButton, public GroupedButton {
 public:
  MButton2(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  const char16_t* GetClassNameW() override;  // "MButton2"

  int GetCheck() const { return check_; }
  // Disabled: nothing changes and the old check is returned. Otherwise the
  // check is stored (any non-zero value is 1); a change checks against the
  // group and repaints. Never notifies. Returns the check.
  int SetCheck(int check);
  // Stores the check and repaints, whatever the enabled flag and the group.
  void SetControlCheck(int check);
  void UncheckByGroup() override;

 protected:
  int ShownFrame() const override;
  int FaceCorner() const override { return 10; }
  void OnReleaseClick() override;

 private:
  int check_ = 0;
};

}  // namespace Nuvex
