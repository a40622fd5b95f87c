/*
 * Fills the control's face with one stored colour through a cached face, and repaints when that
 * colour changes.
 */
#include "toolkit/core/CRoundArea.h"

#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

CRoundArea::CRoundArea(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControl(parent, id, rc, visible, enabled, 1) {}

void CRoundArea::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, 1, 0,
                 [this](MGraphics& g, const CRect& face, int) { MRender::DrawColor(&g.GetDC(), face, color_); });
}

void CRoundArea::SetColor(Color color) {
  color_ = color;
  update_ = 0;
  // A hidden control only stores the colour; it shows the new colour when it is next drawn.
  if (visible_) RequestRepaint(rect_, 1);
}

}  // namespace Nuvex
