#pragma once

#include "toolkit/controls/MButton.h"

namespace Nuvex {

// A push button that toggles: each click flips its check, then sends
// Click. It shows its pressed frame while checked, also when disabled; the
// pressed frame's text is dark.
class NUVEX_API MButton3 : public MButton {
 public:
  MButton3(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  int GetCheck() const { return check_; }
  // Enabled and different (any non-zero value is 1): stores it and
  // repaints. Never notifies. Returns the check.
  int SetCheck(int check);

 protected:
  int ShownFrame() const override;
  Color FrameTextColor(int frame) const override;
  void OnReleaseClick() override;

 private:
  int check_ = 0;
};

}  // namespace Nuvex
