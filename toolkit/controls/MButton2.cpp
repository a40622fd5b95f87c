/*
 * A sticky push button. Its check is held here and shown as the pressed frame. One check per group
 * is kept through the GroupedButton walk, whose group is fixed to "MouseFunction" and also
 * unchecks hidden and disabled members.
 */
#include "toolkit/controls/MButton2.h"

namespace Nuvex {

namespace {
constexpr char16_t kClassName[] = u"MButton2";
}  // namespace

MButton2::MButton2(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rc, title, visible, enabled), GroupedButton(u"MouseFunction", false) {}

const char16_t* MButton2::GetClassNameW() {
  return kClassName;
}

int MButton2::ShownFrame() const {
  return check_ ? 2 : GetState();
}

int MButton2::SetCheck(int check) {
  if (!enabled_) return check_;
  check = check ? 1 : 0;
  if (check_ == check) return check_;
  check_ = check;
  // Only becoming checked touches the group; unchecking leaves the others as they are.
  if (check_) ResetGroupCheck();
  ShowState();
  return check_;
}

void MButton2::SetControlCheck(int check) {
  check_ = check ? 1 : 0;
  ShowState();
}

void MButton2::UncheckByGroup() {
  if (!check_) return;
  check_ = 0;
  ShowState();
}

void MButton2::OnReleaseClick() {
  check_ = 1;
  ResetGroupCheck();
  ShowState();
  // Click is sent last because its handler may remove the button.
  MButton::OnReleaseClick();
}

}  // namespace Nuvex
