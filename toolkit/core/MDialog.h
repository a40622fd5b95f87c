#pragma once

#include "toolkit/core/MHostWindow.h"

namespace Nuvex {

// A toolkit dialog. The program derives from it, builds its controls in
// InitUI, lays them out in UISize and reacts to control events in
// OnMessage. It ends through DoOK/DoCancel/DoClose/DoYes/DoNo (posted, so a
// click handler may call them), WM_CLOSE or DestroyWindow; ShowModal then
// returns 1, 2, 2, 6, 7, the WM_CLOSE wParam, or 0.
//
// Thread rule: UI thread only, except PostMessageW, InvalidateRect and the
// DoXxx calls, which post and so may come from any thread.
class NUVEX_API MDialog : public MHostWindow {
 public:
  MDialog();

  const char16_t* GetClassNameW() override;  // "MDialog"

  // Where a bubble for `control` points: its bottom-left corner, moved to
  // its horizontal centre for side 1 or its right edge for side 2, in
  // screen coordinates; (0, 0) for a null control.
  virtual CPoint GetAirBladderPoint(MControl* control, UINT side);
  virtual void OnMinimize();  // show minimised
  virtual void OnMaximize();  // restore when maximised, else maximise

  void DoOK() { PostMessageW(WM_USER_CLOSE_WINDOW, 1, 0); }
  void DoCancel() { PostMessageW(WM_USER_CLOSE_WINDOW, 2, 0); }
  void DoClose() { PostMessageW(WM_USER_CLOSE_WINDOW, 2, 0); }
  void DoYes() { PostMessageW(WM_USER_CLOSE_WINDOW, 6, 0); }
  void DoNo() { PostMessageW(WM_USER_CLOSE_WINDOW, 7, 0); }

  using MHostWindow::SetAirBladderMsg;
  // A bubble below `anchor` (mode 3), shown at once: 1; 0 when the anchor's
  // x or y is 0 (no place was found for it) or no bubble can be made.
  int SetAirBladderMsg(const char16_t* text, CPoint anchor, AIRBLADDER_TYPE type);

  UINT GetTooltipID() const { return tooltipId_; }
  void SetTooltipID(UINT id) { tooltipId_ = id; }

 private:
  // The control that last showed the tooltip.
  UINT tooltipId_ = 0;
};

}  // namespace Nuvex
