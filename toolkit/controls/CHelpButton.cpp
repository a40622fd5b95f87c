/*
 * Draws a help mark and, while the pointer moves over it, shows its title in the host window's
 * bubble. DrawControl builds a single cached face with the whole picture drawn over the button.
 * OnControlMouseMove places the bubble beside the button and sets bubbleShown_ only when this
 * button raised it. HideBubble and the destructor use that flag, so they only hide a bubble this
 * button showed.
 */
#include "toolkit/controls/CHelpButton.h"

#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MHostWindow.h"
#include "toolkit/core/MImage.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

CHelpButton::CHelpButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, title, visible, enabled, 1) {}

CHelpButton::~CHelpButton() {
  HideBubble();
}

void CHelpButton::DrawControl(HDC& hdc, CRect clip) {
  // One frame at state 0, so the face never changes with hover or press.
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) {
    if (image_ != nullptr) MRender::DrawImage(g, image_, face, 0, 0, image_->GetWidth(), image_->GetHeight());
  });
}

int CHelpButton::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  // Reports the hit but leaves the bubble as it is, shown or hidden.
  if (!enabled_ || title_.IsEmpty()) return inside ? 1 : 0;
  if (!inside) {
    HideBubble();
    return 0;
  }
  MHostWindow* host = MHostWindow::HostOf(manager_);
  if (host == nullptr) return 1;
  // Client coordinates before conversion: with left 100 and top 40 the anchor is (120, 40).
  CPoint anchor{rect_.left + kBubbleOffsetX, rect_.top};
  host->ClientToScreen(&anchor);
  // Re-sent on every move inside; the flag is set only when both calls succeed.
  if (host->SetAirBladderMsg(title_.GetString(), anchor, AIRBLADDER_TYPE_HELP, AIRBLADDER_MODE_RIGHT) != 0 &&
      host->ShowAirBladder(1, id_) != 0) {
    bubbleShown_ = true;
  }
  return 1;
}

void CHelpButton::HideBubble() {
  if (!bubbleShown_) return;
  bubbleShown_ = false;
  // A window being torn down has dropped its handle first; its bubble goes
  // with it.
  if (manager_ == nullptr || manager_->GetPaintWnd() == nullptr) return;
  // Refused when another control owns the bubble by now: that one stays.
  if (MHostWindow* host = MHostWindow::HostOf(manager_)) host->ShowAirBladder(0, id_);
}

}  // namespace Nuvex
