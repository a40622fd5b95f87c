/*
 * Implements a colour swatch button that belongs to a button group through GroupedButton: becoming
 * checked clears the others through ResetGroupCheck, and the group clears this one through
 * UncheckByGroup. Press and release go through PushStates, which decides the state and whether a
 * press or a click happened. A press inside checks the button and sends Press; a release that
 * PushStates reports as a click sends Click. The frame shown is 2 while checked and the PushStates
 * state otherwise. Each frame fills the face with the colour, and every frame except 0 adds a
 * two-pixel outline one pixel inside the edge, grey when disabled.
 */
#include "toolkit/controls/CColorButton.h"

#include "toolkit/controls/internal/PushStates.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

namespace {
constexpr char16_t kClassName[] = u"ColorButton";
constexpr int kFaceFrames = 4;
constexpr int kFrameInset = 1;
constexpr int kFrameWidth = 2;
constexpr Color kWhite{0xFFFFFFFF};
constexpr Color kGrey{0xFF808080};
}  // namespace

CColorButton::CColorButton(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, u"", visible, enabled, 1),
      GroupedButton(u"", true),
      states_(std::make_unique<PushStates>()) {
  // A button created disabled starts in state 3.
  if (!enabled_) states_->SetState(3);
}

CColorButton::~CColorButton() = default;

const char16_t* CColorButton::GetClassNameW() {
  return kClassName;
}

int CColorButton::GetState() const {
  return states_->State();
}

int CColorButton::ShownFrame() const {
  // A checked button shows frame 2 even while disabled.
  return check_ ? 2 : states_->State();
}

void CColorButton::SetColor(COLORREF color) {
  // The top byte is dropped before comparing, so e.g. 0xFF336699 and 0x336699 count as the same
  // colour and cause no repaint.
  color &= 0xFFFFFF;
  if (color_ == color) return;
  color_ = color;
  update_ = 0;
  RepaintIfVisible();
}

int CColorButton::SetCheck(int check) {
  if (!enabled_) return check_;
  int before = check_;
  check_ = check ? 1 : 0;
  states_->SetState(check_ ? 2 : 0);
  if (check_ != before) {
    // The group is reset only when this button becomes checked.
    if (check_) ResetGroupCheck();
    UpdateControl(0, 0);
  }
  return check_;
}

void CColorButton::SetControlCheck(int check) {
  check_ = check ? 1 : 0;
  // Unlike SetCheck, this also works while disabled (keeping state 3), always repaints, and leaves
  // the group alone.
  states_->SetState(!enabled_ ? 3 : check_ ? 2 : 0);
  UpdateControl(0, 0);
}

void CColorButton::UncheckByGroup() {
  if (!check_) return;
  check_ = 0;
  states_->SetState(0);
  UpdateControl(0, 0);
}

int CColorButton::OnControlLButtonDown(UINT, CPoint pt) {
  // Only a press that PushStates accepts as kPressed checks the button.
  if (states_->Press(enabled_ != 0, rect_.PtInRect(pt)) != PushStates::kPressed) return 0;
  check_ = 1;
  ResetGroupCheck();
  UpdateControl(0, 0);
  SendMessageW(Press, 0, 0);
  return 1;
}

int CColorButton::OnControlLButtonUp(UINT, CPoint pt) {
  PushStates::Result result = states_->Release(enabled_ != 0, rect_.PtInRect(pt));
  // kNone means the release has nothing to do with this button, so it is passed on.
  if (result == PushStates::kNone) return 0;
  UpdateControl(0, 0);
  if (result == PushStates::kClicked) SendMessageW(Click, 0, 0);
  return 1;
}

void CColorButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  states_->Enable(enabled != 0);
}

void CColorButton::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, kFaceFrames, ShownFrame(),
                 [this](MGraphics& g, const CRect& face, int frame) { DrawFrame(g, face, frame); });
}

void CColorButton::DrawFrame(MGraphics& g, const CRect& face, int frame) const {
  MDC* dc = &g.GetDC();
  MRender::DrawColor(dc, face, MRender::ArgbFromColorRef(color_));
  if (frame == 0) return;
  Color line = frame == 3 ? kGrey : kWhite;
  CRect outer = face;
  outer.DeflateRect(kFrameInset);
  CRect inner = outer;
  inner.DeflateRect(kFrameWidth);
  // E.g. a 10×10 face gives an 8×8 outer and a 4×4 inner rectangle; a 4×4 face gives a 2×2 outer
  // and an empty inner, so the outer is filled solid.
  if (outer.IsRectEmpty()) return;
  if (inner.IsRectEmpty()) {
    MRender::DrawColor(dc, outer, line);
    return;
  }
  // The top and bottom bands span the full width and the side bands only fill the space between
  // them, so no pixel is drawn twice.
  MRender::DrawColor(dc, CRect(outer.left, outer.top, outer.right, inner.top), line);
  MRender::DrawColor(dc, CRect(outer.left, inner.bottom, outer.right, outer.bottom), line);
  MRender::DrawColor(dc, CRect(outer.left, inner.top, inner.left, inner.bottom), line);
  MRender::DrawColor(dc, CRect(inner.right, inner.top, outer.right, inner.bottom), line);
}

}  // namespace Nuvex
