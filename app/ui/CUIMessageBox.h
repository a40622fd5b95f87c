#pragma once

#include "app/ui/TopmostDialog.h"
#include "toolkit/core/CString.h"

namespace Zorvane {

// The program's own message box: a skinned 430 x 230 panel with a caption,
// a message and, by style, one button (a notice), two (a question) or none.
// It is a managed window, always on top, centred on the screen, that leaves
// other programs usable while it waits.
//
// Its result is 1 only when the first button ended it; every other end (the
// second button, Esc, the desktop's close, a WM_CLOSE posted by anyone,
// whatever its wParam) is 2, so a question is never taken as consent by
// accident. Enter does nothing for the same reason.
class CUIMessageBox : public TopmostDialog {
 public:
  enum Style { kNotice = 0, kQuestion = 4 };
  enum Result { kFirstButton = 1, kOther = 2 };

  static constexpr Nuvex::UINT kCaptionId = 31;
  static constexpr Nuvex::UINT kMessageId = 32;
  static constexpr Nuvex::UINT kFirstButtonId = 33;
  static constexpr Nuvex::UINT kSecondButtonId = 34;

  CUIMessageBox(Nuvex::CString message, Nuvex::CString caption, int style);

  // Creates the box owned by `owner` (null, or a window that is gone, for
  // none), runs it modally, destroys it and returns its result. UI thread
  // only: elsewhere, or without a window system, nothing is shown and the
  // result is 2.
  int Run(Nuvex::HWND owner);

  void InitUI(Nuvex::CRect client) override;
  Nuvex::LRESULT OnMessage(Nuvex::UINT id, Nuvex::UINT code, Nuvex::WPARAM wParam, Nuvex::LPARAM lParam) override;
  int OnKeyDown(Nuvex::UINT key, Nuvex::UINT repeat, Nuvex::UINT flags) override;

 private:
  void AddButton(Nuvex::UINT id, Nuvex::CRect rc, int textId);

  Nuvex::CString message_;
  Nuvex::CString caption_;
  int style_;
  bool firstButtonClicked_ = false;
};

// Shows `message` under `caption` in a message box of `style` (0 notice,
// 4 question, anything else no buttons) owned by `owner`, and returns 1 when
// the user took the first button, else 2. Callers test for 1.
int ShowMessage(const Nuvex::CString& message, Nuvex::HWND owner, const Nuvex::CString& caption, int style);

}  // namespace Zorvane
