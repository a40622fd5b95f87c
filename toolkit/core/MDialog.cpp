/*
 * Adds the dialog class name, bubble anchoring and display, and minimise and maximise handling on
 * top of MHostWindow.
 */
#include "toolkit/core/MDialog.h"

#include "platform/window/WinTypes.h"

namespace Nuvex {
namespace {
constexpr char16_t kClassName[] = u"MDialog";
}  // namespace

MDialog::MDialog() = default;

const char16_t* MDialog::GetClassNameW() {
  return kClassName;
}

CPoint MDialog::GetAirBladderPoint(MControl* control, UINT side) {
  if (control == nullptr) return CPoint{};
  CRect rc = control->GetRect();
  CPoint pt{rc.left, rc.bottom};
  // For a rect with left 10, right 110 and bottom 40, side 1 gives (60, 40) before conversion to
  // screen coordinates.
  if (side == 1) pt.x = rc.left + rc.Width() / 2;
  if (side == 2) pt.x = rc.right;
  ClientToScreen(&pt);
  return pt;
}

int MDialog::SetAirBladderMsg(const char16_t* text, CPoint anchor, AIRBLADDER_TYPE type) {
  // A zero coordinate counts as no anchor.
  if (anchor.x == 0 || anchor.y == 0) return 0;
  if (MHostWindow::SetAirBladderMsg(text, anchor, type, AIRBLADDER_MODE_BELOW) == 0) return 0;
  // Owner 0 shows the bubble without recording which control owns it.
  ShowAirBladder(1, 0);
  return 1;
}

void MDialog::OnMinimize() {
  ShowWindow(Platform::SW_MINIMIZE);
}

void MDialog::OnMaximize() {
  ShowWindow(IsZoomed() ? Platform::SW_RESTORE : Platform::SW_MAXIMIZE);
}

}  // namespace Nuvex
