#include "toolkit/controls/MButton.h"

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
}  // namespace

MButton::MButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, title, visible, enabled, 1), states_(std::make_unique<PushStates>()) {
  alignment_ = kAlignCenter;
  singleLine_ = 1;
  if (!enabled_) states_->SetState(3);
}

MButton::~MButton() = default;

int MButton::GetState() const {
  return states_->State();
}

void MButton::SetState(int state) {
  states_->SetState(state);
}

// --- face ------------------------------------------------------------------------

int MButton::ShownFrame() const {
  return states_->State();
}

Color MButton::FrameTextColor(int frame) const {
  return frame == 3 ? MRender::DisabledTextColor() : textColor_;
}

void MButton::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, kFaceFrames, ShownFrame(),
                 [this](MGraphics& g, const CRect& face, int frame) { DrawFrame(g, face, frame); });
}

void MButton::DrawFrame(MGraphics& g, const CRect& face, int frame) {
  ButtonStrip::DrawNineSlice(g, image_, frameWidth_, frameHeight_, frame, face, FaceCorner());
  if (title_.IsEmpty()) return;
  CRect text = face;
  if (!textRect_.IsRectEmpty()) {
    text = textRect_;
    text.OffsetRect(face.left, face.top);
  }
  // The pressed face looks pushed in.
  if (frame == 2) text.OffsetRect(1, 1);
  MStringFormat format{kAlignCenter, kVAlignCenter, StringFormatSingleLine};
  MRender::DrawString(g, title_, text, GetTitleFont(), FrameTextColor(frame), format);
}

int MButton::SetIconImage(const char16_t* file, int frames) {
  CString name(file);
  CString path = manager_ != nullptr ? manager_->GetImageCache().SkinPath(name) : ImageCache().SkinPath(name);
  icon_ = name.IsEmpty() ? nullptr : MRender::LoadImageFromFile(path);
  frames = std::max(frames, 1);
  iconWidth_ = icon_ ? icon_->GetWidth() / frames : 0;
  iconHeight_ = icon_ ? icon_->GetHeight() : 0;
  update_ = 0;
  RepaintIfVisible();
  return icon_ ? 1 : 0;
}

void MButton::SetFrameSize(int corner) {
  if (corner_ == corner) return;
  corner_ = corner;
  update_ = 0;
  RepaintIfVisible();
}

void MButton::SetTextRect(CRect rc) {
  if (textRect_ == rc) return;
  textRect_ = rc;
  update_ = 0;
  RepaintIfVisible();
}

// --- input -----------------------------------------------------------------------

void MButton::SetCursorShape(bool hand) {
  if (manager_ != nullptr) manager_->SetCursor(hand ? Platform::CursorShape::Hand : Platform::CursorShape::Arrow);
}

void MButton::OnStateChanged(int) {}

int MButton::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  int before = states_->State();
  PushStates::Result result = states_->Move(enabled_ != 0, inside);
  // The hand is set on every move inside: a neighbour left later in the
  // same walk may have put the arrow back.
  if (enabled_ && !states_->Held() && (inside || result == PushStates::kChanged)) SetCursorShape(inside);
  if (result == PushStates::kChanged) {
    ShowState();
    OnStateChanged(before);
  }
  return inside ? 1 : 0;
}

int MButton::OnControlLButtonDown(UINT, CPoint pt) {
  int before = states_->State();
  if (states_->Press(enabled_ != 0, rect_.PtInRect(pt)) != PushStates::kPressed) return 0;
  SetCursorShape(true);
  ShowState();
  OnStateChanged(before);
  SendMessageW(Press, 0, 0);
  return 1;
}

int MButton::OnControlLButtonUp(UINT, CPoint pt) {
  int before = states_->State();
  PushStates::Result result = states_->Release(enabled_ != 0, rect_.PtInRect(pt));
  if (result == PushStates::kNone) return 0;
  ShowState();
  OnStateChanged(before);
  if (result == PushStates::kClicked) OnReleaseClick();
  return 1;
}

void MButton::OnReleaseClick() {
  SendMessageW(Click, 0, 0);
}

void MButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  int before = states_->State();
  if (states_->Enable(enabled != 0) == PushStates::kChanged) OnStateChanged(before);
}

}  // namespace Nuvex
