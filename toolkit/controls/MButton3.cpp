/*
 * A toggling push button. The check is held here and flipped by each click before Click goes out;
 * while set, it picks the pressed frame whatever the pointer does.
 */
#include "toolkit/controls/MButton3.h"

namespace Nuvex {

MButton3::MButton3(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rc, title, visible, enabled) {}

int MButton3::ShownFrame() const {
  return check_ ? 2 : GetState();
}

Color MButton3::FrameTextColor(int frame) const {
  return frame == 2 ? Color(0xFF050505) : MButton::FrameTextColor(frame);
}

int MButton3::SetCheck(int check) {
  check = check ? 1 : 0;
  // A disabled button keeps its check.
  if (enabled_ && check_ != check) {
    check_ = check;
    ShowState();
  }
  return check_;
}

void MButton3::OnReleaseClick() {
  check_ = check_ ? 0 : 1;
  ShowState();
  MButton::OnReleaseClick();
}

}  // namespace Nuvex
