#pragma once

#include "toolkit/core/MHostWindow.h"

namespace Nuvex {

// A popup window (menus, drop-downs, bubbles): a host window without a
// class name that closes itself when it loses the activation. It is made
// with WindowKind::Popup, so a press outside it, even over another program,
// takes that activation away; one holding an edit switches to FocusPopup
// before Create. Its parent object is the control that opened it and
// receives its events.
//
// Thread rule: UI thread only, except PostMessageW, InvalidateRect and
// CloseWindow.
class NUVEX_API MPopupWnd : public MHostWindow {
 public:
  MPopupWnd();

  void SetParent(MObject* parent) { parent_ = parent; }
  virtual MObject* GetParent();
  // Posts WM_CLOSE.
  virtual void CloseWindow();
  // The parent object's OnMessage(0, code, wParam, lParam); 0 without one.
  LRESULT SendMessageToParent(UINT code, WPARAM wParam, LPARAM lParam);

  // Also makes the window a tool window.
  int OnCreate(Platform::CreateStruct* create) override;
  // Losing the activation closes the popup.
  int OnNcActivate(BOOL active) override;
  // A moved or resized popup lays itself out again.
  int OnWindowPosChanged(Platform::WindowPos* pos) override;

 private:
  MObject* parent_ = nullptr;
};

}  // namespace Nuvex
