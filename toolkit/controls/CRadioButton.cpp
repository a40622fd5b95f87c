#include "toolkit/controls/CRadioButton.h"

namespace Nuvex {

namespace {
constexpr char16_t kClassName[] = u"RadioButton";
}  // namespace

CRadioButton::CRadioButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : CCheckButton(parent, id, rc, title, visible, enabled), GroupedButton(u"", false) {}

const char16_t* CRadioButton::GetClassNameW() {
  return kClassName;
}

int CRadioButton::SetCheck(int check) {
  if (!enabled_) return check_;
  int before = check_;
  StoreCheck(check);
  state_ = check_ ? 4 : 0;
  if (check_ != before) {
    // Unchecking one leaves the others alone: the group may end up with none
    // checked, never with one taken away by a button that gave up its own.
    if (check_) ResetGroupCheck();
    UpdateControl(0, 0);
  }
  return check_;
}

void CRadioButton::SetControlCheck(int check) {
  StoreCheck(check);
  state_ = RestingState();
  UpdateControl(0, 0);
}

void CRadioButton::UncheckByGroup() {
  if (!check_) return;
  check_ = 0;
  // A disabled member keeps its disabled look.
  state_ = RestingState();
  UpdateControl(0, 0);
}

void CRadioButton::CheckByClick() {
  check_ = 1;
  ResetGroupCheck();
}

int CRadioButton::CheckBySpace() {
  if (!check_) {
    check_ = 1;
    state_ = 4;
    ResetGroupCheck();
    UpdateControl(0, 0);
  }
  return check_;
}

}  // namespace Nuvex
