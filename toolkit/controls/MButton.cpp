/*
 * Draws each face of the generic push button as a nine-slice of the face strip. The title goes
 * over it in the title rectangle or the whole face, greyed on the disabled frame and nudged on the
 * pressed one.
 */
#include "toolkit/controls/MButton.h"

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

MButton::MButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MFaceButton(parent, id, rc, title, visible, enabled) {}

MButton::~MButton() = default;

Color MButton::FrameTextColor(int frame) const {
  return frame == 3 ? MRender::DisabledTextColor() : textColor_;
}

void MButton::DrawFrame(MGraphics& g, const CRect& face, int frame) {
  ButtonStrip::DrawNineSlice(g, image_, frameWidth_, frameHeight_, frame, face, FaceCorner());
  if (title_.IsEmpty()) return;
  CRect text = face;
  // textRect_ is relative to the button, so it is moved onto the face slice being drawn:
  // (4,2,60,20) on a face at (0,48) becomes (4,50,60,68).
  if (!textRect_.IsRectEmpty()) {
    text = textRect_;
    text.OffsetRect(face.left, face.top);
  }
  // The pressed face looks pushed in.
  if (frame == 2) text.OffsetRect(1, 1);
  MStringFormat format{kAlignCenter, kVAlignCenter, StringFormatSingleLine};
  MRender::DrawString(g, title_, text, GetTitleFont(), FrameTextColor(frame), format);
}

void MButton::SetTextRect(CRect rc) {
  if (textRect_ == rc) return;
  textRect_ = rc;
  // Cleared before the repaint, as every setter here that changes how the faces look does.
  update_ = 0;
  RepaintIfVisible();
}

}  // namespace Nuvex
