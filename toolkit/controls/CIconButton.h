#pragma once

#include "toolkit/controls/MFaceButton.h"

namespace Nuvex {

// A push button with an icon and a title: its 4-frame face strip as a
// nine-slice, and, only when the title is not empty, the icon (its frame
// of the state when the icon strip has several, else its only one) at the
// icon rectangle's left, vertically centred, and the title centred in the
// text rectangle moved 1 pixel right and down, in the colour of the state.
// Press and Click as a push button, with the hand cursor. Rectangles are
// relative to the button's top-left corner.
class NUVEX_API CIconButton : public MFaceButton {
 public:
  CIconButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  // Text rectangle (empty: the whole button) and icon rectangle.
  void SetTextRect(CRect text, CRect icon);
  CRect GetIconRect() const { return iconRect_; }
  // Defaults: white, white, white and 0xFF323232. Repaints.
  using MPushButton::GetStateTextColor;
  using MPushButton::SetTextButtonColor;

 protected:
  void DrawFrame(MGraphics& g, const CRect& face, int frame) override;

 private:
  CRect iconRect_;
};

}  // namespace Nuvex
