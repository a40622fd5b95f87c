#include "app/ui/WaitDlg.h"

#include "platform/window/WinTypes.h"
#include "platform/window/WindowSystem.h"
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

constexpr UINT kStyle = 0x96000000u;
constexpr UINT kExStyle = Platform::WS_EX_TOOLWINDOW | Platform::WS_EX_LAYERED;
constexpr Nuvex::COLORREF kBackColor = 0x333333;
constexpr UINT kAnimationPeriodMs = 10;

}  // namespace

bool WaitDlg::Open(HWND owner) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr) return false;
  if (owner != nullptr && !ws->IsWindow(owner)) owner = nullptr;
  if (Create(owner, u"WaitDlg", kStyle, kExStyle, CRect{0, 0, kSize, kSize}) == nullptr) return false;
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

int WaitDlg::OnInitDialog() {
  if (MDialog::OnInitDialog() == 0) return 0;
  SetWindowPos(Platform::HWND_TOPMOST, 0, 0, 0, 0, Platform::SWP_NOMOVE | Platform::SWP_NOSIZE);
  return 1;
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
