/*
 * Draws a push button as its title alone: each face frame is the title on one centred, ellipsised
 * line, in the colour MPushButton's per-state table holds for that frame. The table starts as
 * textColor_ for normal and one fixed colour for hover, pressed and disabled.
 */
#include "toolkit/controls/CTextButton.h"

#include "toolkit/core/DrawTextFlags.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

namespace {
constexpr Color kSelectionColor{0xFF49FFE6};

// Packs the colour into a GDI COLORREF: red in the low byte, green in bits 8 to 15, blue in bits
// 16 to 23. Alpha is dropped.
COLORREF ColorRefOf(Color c) {
  return static_cast<COLORREF>(c.GetR()) | (static_cast<COLORREF>(c.GetG()) << 8) |
         (static_cast<COLORREF>(c.GetB()) << 16);
}
}  // namespace

CTextButton::CTextButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MPushButton(parent, id, rc, title, visible, enabled, false) {
  StoreTextColors(textColor_, kSelectionColor, kSelectionColor, kSelectionColor);
}

void CTextButton::DrawFrame(MGraphics& g, const CRect& face, int frame) {
  // No background is drawn, so an empty title leaves the frame blank.
  if (title_.IsEmpty()) return;
  CRect rc = face;
  MRender::DrawTextW(&g.GetDC(), rc, title_, ColorRefOf(GetStateTextColor(frame)), GetGDIFont(),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

}  // namespace Nuvex
