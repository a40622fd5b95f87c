#include "toolkit/controls/MButton2.h"

#include "toolkit/controls/internal/ButtonGroup.h"

namespace Nuvex {

namespace {
constexpr char16_t kClassName[] = u"MButton2";
}  // namespace

MButton2::MButton2(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rc, title, visible, enabled) {}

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

int MButton2::ResetGroupCheck() {
  for (MControl* sibling : ButtonGroup::Siblings(*this)) {
    if (sibling == this || !sibling->IsClass(kClassName)) continue;
    auto* other = dynamic_cast<MButton2*>(sibling);
    if (other != nullptr && other->GetGroupName() == group_) other->UncheckByGroup();
  }
  return 1;
}

void MButton2::OnReleaseClick() {
  check_ = 1;
  ResetGroupCheck();
  ShowState();
  MButton::OnReleaseClick();
}

}  // namespace Nuvex
