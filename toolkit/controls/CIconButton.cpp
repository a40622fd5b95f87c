#include "toolkit/controls/CIconButton.h"

#include <algorithm>

#include "platform/window/WindowSystem.h"
#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/controls/internal/PushStates.h"
#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {
constexpr int kFaceFrames = 4;
constexpr Color kWhite{0xFFFFFFFF};
constexpr Color kDisabledText{0xFF323232};
}  // namespace

CIconButton::CIconButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, title, visible, enabled, 1),
      states_(std::make_unique<PushStates>()),
      colors_{kWhite, kWhite, kWhite, kDisabledText} {
  alignment_ = kAlignCenter;
  singleLine_ = 1;
  if (!enabled_) states_->SetState(3);
}

CIconButton::~CIconButton() = default;

int CIconButton::GetState() const {
  return states_->State();
}

Color CIconButton::GetStateTextColor(int state) const {
  return colors_[std::clamp(state, 0, 3)];
}

int CIconButton::SetIconImage(const char16_t* file, int frames) {
  CString name(file);
  CString path = manager_ != nullptr ? manager_->GetImageCache().SkinPath(name) : ImageCache().SkinPath(name);
  icon_ = name.IsEmpty() ? nullptr : MRender::LoadImageFromFile(path);
  iconFrames_ = std::max(frames, 1);
  iconWidth_ = icon_ ? icon_->GetWidth() / iconFrames_ : 0;
  iconHeight_ = icon_ ? icon_->GetHeight() : 0;
  update_ = 0;
  RepaintIfVisible();
  return icon_ ? 1 : 0;
}

void CIconButton::SetTextRect(CRect text, CRect icon) {
  textRect_ = text;
  iconRect_ = icon;
  update_ = 0;
  RepaintIfVisible();
}

void CIconButton::SetFrameSize(int corner) {
  if (corner_ == corner) return;
  corner_ = corner;
  update_ = 0;
  RepaintIfVisible();
}

void CIconButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
  colors_[0] = normal;
  colors_[1] = hover;
  colors_[2] = pressed;
  colors_[3] = disabled;
  update_ = 0;
  RepaintIfVisible();
}

void CIconButton::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, kFaceFrames, states_->State(),
                 [this](MGraphics& g, const CRect& face, int frame) { DrawFrame(g, face, frame); });
}

void CIconButton::DrawFrame(MGraphics& g, const CRect& face, int frame) const {
  ButtonStrip::DrawNineSlice(g, image_, frameWidth_, frameHeight_, frame, face, corner_);
  // The icon belongs to the title: an untitled button is its face alone.
  if (title_.IsEmpty()) return;
  int iconFrame = iconFrames_ > 1 ? frame : 0;
  CPoint at{face.left + iconRect_.left, face.top + (face.Height() - iconHeight_) / 2};
  ButtonStrip::DrawNatural(g, icon_.get(), iconWidth_, iconHeight_, iconFrame, at);
  CRect text = textRect_.IsRectEmpty() ? CRect(0, 0, face.Width(), face.Height()) : textRect_;
  text.OffsetRect(face.left + 1, face.top + 1);
  MStringFormat format{kAlignCenter, kVAlignCenter, StringFormatSingleLine};
  MRender::DrawString(g, title_, text, GetTitleFont(), colors_[frame], format);
}

void CIconButton::SetCursorShape(bool hand) {
  if (manager_ != nullptr) manager_->SetCursor(hand ? Platform::CursorShape::Hand : Platform::CursorShape::Arrow);
}

int CIconButton::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  PushStates::Result result = states_->Move(enabled_ != 0, inside);
  if (enabled_ && !states_->Held() && (inside || result == PushStates::kChanged)) SetCursorShape(inside);
  if (result == PushStates::kChanged) UpdateControl(0, 0);
  return inside ? 1 : 0;
}

int CIconButton::OnControlLButtonDown(UINT, CPoint pt) {
  if (states_->Press(enabled_ != 0, rect_.PtInRect(pt)) != PushStates::kPressed) return 0;
  SetCursorShape(true);
  UpdateControl(0, 0);
  SendMessageW(Press, 0, 0);
  return 1;
}

int CIconButton::OnControlLButtonUp(UINT, CPoint pt) {
  PushStates::Result result = states_->Release(enabled_ != 0, rect_.PtInRect(pt));
  if (result == PushStates::kNone) return 0;
  UpdateControl(0, 0);
  if (result == PushStates::kClicked) SendMessageW(Click, 0, 0);
  return 1;
}

void CIconButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  states_->Enable(enabled != 0);
}

}  // namespace Nuvex
