#pragma once

#include <memory>

#include "toolkit/controls/GroupedButton.h"
#include "toolkit/core/MControlFont.h"

namespace Nuvex {

class PushStates;

// A colour swatch, one checked per group among its visible, enabled
// siblings. A press inside checks it at once (unchecking the group's
// others silently) and sends Press; the release inside after it sends
// Click. Hovering changes nothing and the cursor is left alone. Its four
// frames are filled with the colour; frames 1 and 2 carry a white 2-pixel
// frame inset by 1, frame 3 a grey one. It shows frame 2 while checked,
// also when disabled.
class NUVEX_API CColorButton : public MControlFont, public GroupedButton {
 public:
  CColorButton(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);
  ~CColorButton() override;

  const char16_t* GetClassNameW() override;  // "ColorButton"

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  void SetControlEnabled(int enabled) override;

  // 0x00BBGGRR; the top byte is ignored. A change repaints the swatch.
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return color_; }
  int GetCheck() const { return check_; }
  // Disabled: nothing changes and the old check is returned. Otherwise the
  // check is stored (any non-zero value is 1) with state 2 or 0; becoming
  // checked unchecks the group. Never notifies. Returns the check.
  int SetCheck(int check);
  // Stores the check and the matching state and repaints, whatever the
  // enabled flag and the group.
  void SetControlCheck(int check);
  // Kept for callers; the swatch always draws its frame.
  void SetVisibleBorder(bool visible) { border_ = visible; }
  bool GetVisibleBorder() const { return border_; }

  int GetState() const;
  void UncheckByGroup() override;

 private:
  int ShownFrame() const;
  void DrawFrame(MGraphics& g, const CRect& face, int frame) const;

  std::unique_ptr<PushStates> states_;
  int check_ = 0;
  COLORREF color_ = 0xFFFFFF;
  bool border_ = true;
};

}  // namespace Nuvex
