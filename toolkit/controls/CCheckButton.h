#pragma once

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// A check box: the frame of its state from an 8-frame box strip at the left
// edge, and the title 8 pixels right of it. States 0 normal, 1 hover,
// 2 pressed, 3 disabled; 4 to 7 the same while checked. A click (press and
// release inside) flips the check, then sends Click; Space while it has the
// focus does the same and sends CheckByKey with the new check. It is a tab
// stop; the window's focus sets its focused flag.
class NUVEX_API CCheckButton : public MControlFont {
 public:
  CCheckButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  int OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
  void SetControlEnabled(int enabled) override;
  // Stores the focused flag; repaints while visible and enabled.
  int SetControlFocus(int focus) override;
  // The box strip, straight from the window's image cache, without a
  // repaint request (the next paint shows it). 1; 0 keeps the old strip.
  int SetImage(UINT resourceId, const CString& type, int frames) override;
  int SetImage(const char16_t* fileName, int frames) override;

  int GetCheck() const { return check_; }
  // Disabled: nothing changes and the old check is returned. Otherwise the
  // check is stored (any non-zero value is 1) with state 4 or 0, and a
  // change repaints. Never notifies. Returns the check.
  virtual int SetCheck(int check);
  int GetState() const { return state_; }
  void SetCheckTextColor(Color color);
  Color GetCheckTextColor() const { return checkedColor_; }

 protected:
  // Space: 32 without modifiers.
  static constexpr UINT kSpace = 32;
  // What a click does to the check (a check box flips it).
  virtual void CheckByClick();
  // What Space does; returns the check to report.
  virtual int CheckBySpace();
  // The state for `base` (0..3) and the current check; repaints (erase 0)
  // when it changed.
  void ShowAs(int base);
  // The resting state of the check: 4 or 0 enabled, 7 or 3 disabled.
  int RestingState() const;
  void StoreCheck(int check);

  int state_ = 0;
  int check_ = 0;
  bool held_ = false;
  Color checkedColor_{0xFF49FFE6};

 private:
  void DrawFrame(MGraphics& g, const CRect& face, int frame) const;
  Color FrameTextColor(int frame) const;
};

}  // namespace Nuvex
