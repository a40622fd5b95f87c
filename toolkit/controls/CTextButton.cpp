#include "toolkit/controls/CTextButton.h"

#include <algorithm>

#include "toolkit/controls/internal/PushStates.h"
#include "toolkit/core/DrawTextFlags.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

namespace {
constexpr int kFaceFrames = 4;
constexpr Color kSelectionColor{0xFF49FFE6};

COLORREF ColorRefOf(Color c) {
  return static_cast<COLORREF>(c.GetR()) | (static_cast<COLORREF>(c.GetG()) << 8) |
         (static_cast<COLORREF>(c.GetB()) << 16);
}
}  // namespace

CTextButton::CTextButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, title, visible, enabled, 1),
      states_(std::make_unique<PushStates>()),
      colors_{textColor_, kSelectionColor, kSelectionColor, kSelectionColor} {
  alignment_ = kAlignCenter;
  singleLine_ = 1;
  if (!enabled_) states_->SetState(3);
}

CTextButton::~CTextButton() = default;

int CTextButton::GetState() const {
  return states_->State();
}

Color CTextButton::GetStateTextColor(int state) const {
  return colors_[std::clamp(state, 0, 3)];
}

void CTextButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
  colors_[0] = normal;
  colors_[1] = hover;
  colors_[2] = pressed;
  colors_[3] = disabled;
  update_ = 0;
  RepaintIfVisible();
}

void CTextButton::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, kFaceFrames, states_->State(), [this](MGraphics& g, const CRect& face, int frame) {
    if (title_.IsEmpty()) return;
    CRect rc = face;
    MRender::DrawTextW(&g.GetDC(), rc, title_, ColorRefOf(colors_[frame]), GetGDIFont(),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  });
}

int CTextButton::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  if (states_->Move(enabled_ != 0, inside) == PushStates::kChanged) UpdateControl(0, 0);
  return inside ? 1 : 0;
}

int CTextButton::OnControlLButtonDown(UINT, CPoint pt) {
  if (states_->Press(enabled_ != 0, rect_.PtInRect(pt)) != PushStates::kPressed) return 0;
  UpdateControl(0, 0);
  SendMessageW(Press, 0, 0);
  return 1;
}

int CTextButton::OnControlLButtonUp(UINT, CPoint pt) {
  PushStates::Result result = states_->Release(enabled_ != 0, rect_.PtInRect(pt));
  if (result == PushStates::kNone) return 0;
  UpdateControl(0, 0);
  if (result == PushStates::kClicked) SendMessageW(Click, 0, 0);
  return 1;
}

void CTextButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  states_->Enable(enabled != 0);
}

}  // namespace Nuvex
