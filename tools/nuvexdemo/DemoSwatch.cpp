/*
 * A clickable colour block. Mouse and key handlers keep hover and pressed flags through SetLook,
 * which repaints only on a change, and DrawControl shades the colour from those flags and frames
 * it in white when focused. A press sends Press to the parent; a release inside after a press, or
 * Space or Return while focused, sends Click.
 */
#include "DemoSwatch.h"

#include "platform/window/WinTypes.h"
#include "toolkit/core/MDC.h"

using namespace Nuvex;

namespace {

// Premultiplied opaque colour scaled towards black (factor / 256).
std::uint32_t Shade(std::uint32_t rgb, int factor) {
  // Each channel is multiplied by factor and shifted down 8 bits; 0xFF at factor 200 gives 199,
  // and 256 leaves it unchanged.
  auto channel = [&](int shift) { return ((((rgb >> shift) & 0xFFu) * factor) >> 8) << shift; };
  // Alpha is forced opaque, so the colour needs no premultiplying.
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

DemoSwatch::DemoSwatch(MObject* parent, UINT id, CRect rc, std::uint32_t colour)
    : MControl(parent, id, rc, 1, 1, 1), colour_(colour) {
  SetTabStop(1);
}

void DemoSwatch::DrawControl(HDC& hdc, CRect) {
  CRect rc = GetRect();
  // Pressed wins over hover: 140 darkens, 256 is the plain colour and 200 the resting shade.
  int factor = down_ ? 140 : hover_ ? 256 : 200;
  if (IsFocused()) hdc->Fill(rc, 0xFFFFFFFFu);  // a white frame marks the focus
  // The face is inset by 2 pixels so the white fill behind it shows as a frame.
  CRect face = IsFocused() ? CRect{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2} : rc;
  hdc->Fill(face, Shade(colour_, factor));
}

int DemoSwatch::SetControlFocus(int focus) {
  if (focus != IsFocused()) {
    focused_ = focus;
    UpdateControl(0, 0);
  }
  return 0;
}

int DemoSwatch::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = PtInRect(pt);
  // Dragging out clears down_, so moving back in shows only hover, and a release then sends no
  // Click.
  SetLook(inside, down_ && inside);
  return inside;
}

int DemoSwatch::OnControlLButtonDown(UINT, CPoint) {
  SetLook(true, true);
  SendMessageW(Press, 0, 0);
  return 1;
}

int DemoSwatch::OnControlLButtonUp(UINT, CPoint pt) {
  bool inside = PtInRect(pt);
  // This is read before SetLook clears down_.
  bool wasPressed = down_;
  SetLook(inside, false);
  if (wasPressed && inside) SendMessageW(Click, 0, 0);
  return 1;
}

int DemoSwatch::OnControlKeyDown(UINT key, UINT, UINT) {
  if (!IsFocused() || (key != Platform::VK_SPACE && key != Platform::VK_RETURN)) return 0;
  SendMessageW(Click, 0, 0);
  return 1;
}

void DemoSwatch::SetLook(bool hover, bool pressed) {
  // Unchanged flags return early, so repeated mouse moves cause no repaints.
  if (hover == hover_ && pressed == down_) return;
  hover_ = hover;
  down_ = pressed;
  UpdateControl(0, 0);
}
