/*
 * Draws the panel through the cached face, and DrawFace chooses between a faded fill, a framed
 * fill and a plain fill. Each setter stores its value and calls Changed, which clears update_ and
 * asks for a repaint of the whole rectangle, but only while the panel is visible.
 */
#include "toolkit/core/CArea.h"

#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

CArea::CArea(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControl(parent, id, rc, visible, enabled, 1) {}

void CArea::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) { DrawFace(g.GetDC(), face); });
}

void CArea::DrawFace(MDC& dc, const CRect& face) const {
  Color fill = MRender::ArgbFromColorRef(color_);
  if (start_ != 0 || end_ != 0) {
    // The fill is painted first into an off-screen MDC the size of the face, because the
    // transition calls blend a source DC onto the target.
    MDC colour(face.Width(), face.Height());
    CRect whole(0, 0, face.Width(), face.Height());
    MRender::DrawColor(&colour, whole, fill);
    if (vertical_) {
      MRender::DrawVerticalTransition(&dc, &colour, face, whole, start_, end_);
    } else {
      MRender::DrawHorizontalTransition(&dc, &colour, face, whole, start_, end_);
    }
    return;
  }
  if (!frame_) {
    MRender::DrawColor(&dc, face, fill);
    return;
  }
  MRender::DrawColor(&dc, face, frameColor_);
  CRect inner = face;
  inner.DeflateRect(1);
  MRender::DrawColor(&dc, inner, fill);
}

void CArea::Changed() {
  update_ = 0;
  if (visible_) RequestRepaint(rect_, 1);
}

void CArea::SetTransparent(int start, int end, COLORREF color) {
  start_ = start;
  end_ = end;
  color_ = color;
  Changed();
}

void CArea::SetFrame(BOOL on, Color color, int) {
  frame_ = on ? 1 : 0;
  frameColor_ = color;
  Changed();
}

void CArea::SetDirection(int vertical) {
  vertical_ = vertical ? 1 : 0;
  Changed();
}

}  // namespace Nuvex
