#pragma once

#include "app/ui/TopmostDialog.h"

namespace Zorvane {

// The busy indicator: a 102 x 102 square of #333333 on top of everything,
// centred on its owner, with the skin's "loading.gif" spinning on the
// window's 10 ms animation timer. A press anywhere drags it. Without the
// picture it is a plain square that still closes as usual.
//
// While held (SetHeld), a WM_CLOSE from anyone (the desktop, a device
// change) is dropped; only End closes it. Unheld, any WM_CLOSE does.
class WaitDlg : public TopmostDialog {
 public:
  static constexpr Nuvex::UINT kPictureId = 30;
  static constexpr int kSize = 102;

  // Creates the window owned by `owner` (null, or a window that is gone, for
  // none) and centres it on the owner's window. False when it cannot be made.
  bool Open(Nuvex::HWND owner);
  // Runs the dialog modally until it closes.
  void RunModal();

  void SetHeld(bool held) { held_ = held; }
  bool IsHeld() const { return held_; }
  // Closes the dialog even while held (posted: the modal loop sees it).
  void End();

  void InitUI(Nuvex::CRect client) override;
  Nuvex::LRESULT OnWindowMessage(Nuvex::UINT msg, Nuvex::WPARAM wParam, Nuvex::LPARAM lParam) override;
  int PreTranslateMessage(Nuvex::MSG* msg) override;

 private:
  bool RefusesClose() const { return held_ && !ending_; }

  bool held_ = false;
  bool ending_ = false;
};

}  // namespace Zorvane
