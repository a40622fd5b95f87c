#include "app/ui/WaitDlg.h"

#include "platform/window/WinTypes.h"
#include "toolkit/core/CGifPicture.h"
#include "toolkit/core/PaintManager.h"

namespace Zorvane {

using Nuvex::CRect;
using Nuvex::HWND;
using Nuvex::LPARAM;
using Nuvex::LRESULT;
using Nuvex::UINT;
using Nuvex::WPARAM;

namespace {

constexpr Nuvex::COLORREF kBackColor = 0x333333;
constexpr UINT kAnimationPeriodMs = 10;

}  // namespace

bool WaitDlg::Open(HWND owner) {
  if (!CreateTopmost(owner, u"WaitDlg", kSize, kSize)) return false;
  CenterWindow();
  return true;
}

void WaitDlg::RunModal() {
  ShowModal(Nuvex::SW_SHOW);
}

void WaitDlg::End() {
  ending_ = true;
  PostMessageW(Platform::WM_CLOSE, 0, 0);
}

void WaitDlg::InitUI(CRect) {
  SetLayeredWindow(1);
  GetPaintManager().SetBackColor(kBackColor, GetPaintManager().GetBorderColor());
  SetMTimer(kAnimationPeriodMs);
  auto* picture = dynamic_cast<Nuvex::CGifPicture*>(
      CreateControl(u"CGifPicture", kPictureId, CRect{1, 1, kSize - 1, kSize - 1}, nullptr, 1, 1));
  if (picture == nullptr) return;
  // A press on the picture falls through to the window, which drags.
  picture->SetRresponse(0);
  picture->SetImage(u"loading.gif", 0);
  GetPaintManager().AddMTimer(picture);
  // A missing or still picture does not run; the square stays plain.
  picture->SetRunState(1, 0);
}

LRESULT WaitDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == Platform::WM_CLOSE && RefusesClose()) return 0;
  return MDialog::OnWindowMessage(msg, wParam, lParam);
}

int WaitDlg::PreTranslateMessage(Nuvex::MSG* msg) {
  // Consumed here as well, so the modal loop does not take a refused close
  // for the end and give the owner its input back.
  if (msg->message == Platform::WM_CLOSE && msg->hwnd == GetSafeHwnd() && RefusesClose()) return 1;
  return MDialog::PreTranslateMessage(msg);
}

}  // namespace Zorvane
