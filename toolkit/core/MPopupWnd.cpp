#include "toolkit/core/MPopupWnd.h"

#include "platform/window/WindowSystem.h"
#include "toolkit/core/MControl.h"

namespace Nuvex {

MPopupWnd::MPopupWnd() {
  SetWindowKind(WindowKind::Popup);
}

MObject* MPopupWnd::GetParent() {
  return parent_;
}

void MPopupWnd::CloseWindow() {
  PostMessageW(Platform::WM_CLOSE, 0, 0);
}

LRESULT MPopupWnd::SendMessageToParent(UINT code, WPARAM wParam, LPARAM lParam) {
  if (parent_ == nullptr) return 0;
  // The parent is the control that opened the popup; its OnMessage is a
  // control hook, reached through the control when it is one.
  if (auto* control = dynamic_cast<MControl*>(parent_)) return control->OnMessage(0, code, wParam, lParam);
  return parent_->OnBaseMessage(0, code, wParam, lParam);
}

int MPopupWnd::OnCreate(Platform::CreateStruct* create) {
  MHostWindow::OnCreate(create);
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  HWND hwnd = GetSafeHwnd();
  if (ws != nullptr && hwnd != nullptr) ws->SetExStyle(hwnd, Platform::WS_EX_TOOLWINDOW);
  return 1;
}

int MPopupWnd::OnNcActivate(BOOL active) {
  if (!active) CloseWindow();
  return 0;
}

int MPopupWnd::OnWindowPosChanged(Platform::WindowPos* pos) {
  MHostWindow::OnWindowPosChanged(pos);
  CRect client;
  GetClientRect(&client);
  OnSize(0, client.Width(), client.Height());
  return 1;
}

}  // namespace Nuvex
