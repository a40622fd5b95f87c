#include "toolkit/core/MText.h"

#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

MText::MText(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible)
    : MControlFont(parent, id, rc, title, visible, 0, 1) {
  singleLine_ = 1;
}

void MText::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) {
    // A label is disabled only to stay out of the input: no grey text.
    if (!title_.IsEmpty()) MRender::DrawString(g, title_, face, GetTitleFont(), textColor_, GetStringFormat());
  });
}

void MText::EnableMultiLine(int multiLine) {
  BOOL single = multiLine ? 0 : 1;
  if (singleLine_ == single) return;
  singleLine_ = single;
  update_ = 0;
  RepaintIfVisible();
}

}  // namespace Nuvex
