/*
 * Icon-and-title push button on MFaceButton. The constructor stores its four state text colours.
 * SetTextRect stores the layout and clears update_ before repainting. DrawFrame draws each state
 * frame: face, then icon, then title.
 */
#include "toolkit/controls/CIconButton.h"

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

namespace {
constexpr Color kWhite{0xFFFFFFFF};
constexpr Color kDisabledText{0xFF323232};
}  // namespace

CIconButton::CIconButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MFaceButton(parent, id, rc, title, visible, enabled) {
  StoreTextColors(kWhite, kWhite, kWhite, kDisabledText);
}

void CIconButton::SetTextRect(CRect text, CRect icon) {
  textRect_ = text;
  iconRect_ = icon;
  update_ = 0;
  RepaintIfVisible();
}

void CIconButton::DrawFrame(MGraphics& g, const CRect& face, int frame) {
  ButtonStrip::DrawNineSlice(g, image_, frameWidth_, frameHeight_, frame, face, corner_);
  // The icon belongs to the title: an untitled button is its face alone.
  if (title_.IsEmpty()) return;
  // With iconFrames_ 4 and frame 2, icon frame 2 is drawn; with a single-frame strip, every state
  // uses frame 0.
  int iconFrame = iconFrames_ > 1 ? frame : 0;
  // x comes from the icon rectangle's left only; y centres the icon: with face height 30 and icon
  // 16 it is top + 7.
  CPoint at{face.left + iconRect_.left, face.top + (face.Height() - iconHeight_) / 2};
  ButtonStrip::DrawNatural(g, icon_.get(), iconWidth_, iconHeight_, iconFrame, at);
  // An empty rectangle becomes the whole face; for an 80x30 face at (0,0) the text lands in
  // (1,1,81,31).
  CRect text = textRect_.IsRectEmpty() ? CRect(0, 0, face.Width(), face.Height()) : textRect_;
  text.OffsetRect(face.left + 1, face.top + 1);
  MStringFormat format{kAlignCenter, kVAlignCenter, StringFormatSingleLine};
  MRender::DrawString(g, title_, text, GetTitleFont(), GetStateTextColor(frame), format);
}

}  // namespace Nuvex
