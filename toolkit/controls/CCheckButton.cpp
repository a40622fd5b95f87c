/*
 * Implements a check box whose state_ holds both the look (0 normal, 1 hover, 2 pressed, 3
 * disabled) and the check (+4), and picks one of eight face frames. The mouse handlers move state_
 * through ShowAs, while held_ records a press that began inside. A release inside after such a
 * press flips the check through CheckByClick and then sends Click as the last step. Space with the
 * focus goes through CheckBySpace and SetCheck and reports CheckByKey. Painting goes through
 * DrawCachedFace with state_ as the frame; DrawFrame draws the strip frame at the left, centred
 * vertically, and the title aligned in the width that remains.
 */
#include "toolkit/controls/CCheckButton.h"

#include <algorithm>

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {
constexpr int kFaceFrames = 8;
constexpr int kTextGap = 8;   // between the box and the title
constexpr int kTextDrop = 2;  // the title sits this much lower than centred
}  // namespace

CCheckButton::CCheckButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, title, visible, enabled, 1) {
  frames_ = kFaceFrames;
  tabStop_ = 1;
  singleLine_ = 1;
  state_ = RestingState();
}

// --- check and state -------------------------------------------------------------

int CCheckButton::RestingState() const {
  // E.g. disabled and checked gives 3 + 4 = 7.
  return (enabled_ ? 0 : 3) + (check_ ? 4 : 0);
}

void CCheckButton::ShowAs(int base) {
  int state = base + (check_ ? 4 : 0);
  // An unchanged state skips the repaint.
  if (state_ == state) return;
  state_ = state;
  UpdateControl(0, 0);
}

void CCheckButton::StoreCheck(int check) {
  check_ = check ? 1 : 0;
}

int CCheckButton::SetCheck(int check) {
  if (!enabled_) return check_;
  int before = check_;
  StoreCheck(check);
  // The look is reset to plain 0 or 4, so any hover or pressed look is dropped.
  state_ = check_ ? 4 : 0;
  if (check_ != before) UpdateControl(0, 0);
  return check_;
}

void CCheckButton::SetCheckTextColor(Color color) {
  checkedColor_ = color;
  update_ = 0;
  RepaintIfVisible();
}

void CCheckButton::CheckByClick() {
  // Only flips the value; OnControlLButtonUp does the repaint and the notification.
  check_ = check_ ? 0 : 1;
}

int CCheckButton::CheckBySpace() {
  // Going through SetCheck means a disabled box keeps its check, and a change repaints.
  SetCheck(check_ ? 0 : 1);
  return check_;
}

// --- input -----------------------------------------------------------------------

int CCheckButton::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  // While held, the pressed look stays when the pointer leaves. The return value says whether the
  // point is inside, whether or not the box is enabled.
  if (enabled_ && !held_) ShowAs(inside ? 1 : 0);
  return inside ? 1 : 0;
}

int CCheckButton::OnControlLButtonDown(UINT, CPoint pt) {
  if (!enabled_ || !rect_.PtInRect(pt)) return 0;
  held_ = true;
  focused_ = 1;
  ShowAs(2);
  return 1;
}

int CCheckButton::OnControlLButtonUp(UINT, CPoint pt) {
  bool wasHeld = held_;
  held_ = false;
  if (!enabled_) return 0;
  // A release outside leaves the check unchanged and shows the normal look.
  if (!rect_.PtInRect(pt)) {
    ShowAs(0);
    return 1;
  }
  // A release inside without a press that began inside only shows hover.
  if (!wasHeld) {
    ShowAs(1);
    return 1;
  }
  CheckByClick();
  // After the flip the box shows hover (1 or 5) because the pointer is still over it.
  state_ = 1 + (check_ ? 4 : 0);
  UpdateControl(0, 0);
  // The handler may remove this button: nothing of it is touched after.
  SendMessageW(Click, 0, 0);
  return 1;
}

int CCheckButton::OnControlKeyDown(UINT key, UINT, UINT modifier) {
  // A disabled box ignores the key instead of reporting a change it refused.
  if (key != kSpace || modifier != 0 || !focused_ || !enabled_) return 0;
  // E.g. for an unchecked box, CheckBySpace stores 1 with state 4, and CheckByKey is sent with
  // lParam 1.
  int check = CheckBySpace();
  SendMessageW(CheckByKey, 0, check);
  return 1;
}

void CCheckButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  held_ = false;
  // Clearing held_ means that a release after the box is disabled in mid-press does not count as a
  // click.
  state_ = RestingState();
}

int CCheckButton::SetControlFocus(int focus) {
  focused_ = focus ? 1 : 0;
  if (visible_ && enabled_) RequestRepaint(rect_, 1);
  return MControlFont::SetControlFocus(focus);
}

// --- strip and face --------------------------------------------------------------

int CCheckButton::SetImage(UINT resourceId, const CString&, int frames) {
  if (manager_ == nullptr) return 0;
  // The type argument is ignored; the resource is always looked up as "PNG".
  return TakeImage(manager_->AddImgResInfo(resourceId, u"PNG", frames, 0), CString(), frames, false);
}

int CCheckButton::SetImage(const char16_t* fileName, int frames) {
  if (manager_ == nullptr || fileName == nullptr) return 0;
  CString name(fileName);
  return TakeImage(manager_->AddImgResInfo(name, frames), name, frames, false);
}

Color CCheckButton::FrameTextColor(int frame) const {
  // Frames 3 and 7 are the two disabled states, unchecked and checked.
  if (frame == 3 || frame == 7) return MRender::DisabledTextColor();
  return frame >= 4 ? checkedColor_ : textColor_;
}

void CCheckButton::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, kFaceFrames, state_,
                 [this](MGraphics& g, const CRect& face, int frame) { DrawFrame(g, face, frame); });
}

void CCheckButton::DrawFrame(MGraphics& g, const CRect& face, int frame) const {
  CRect box;
  int boxWidth = 0;
  // Without a strip frame, boxWidth stays 0 and the title starts kTextGap from the face's left
  // edge.
  if (ButtonStrip::FrameSource(image_, frameWidth_, frameHeight_, frame, box)) {
    boxWidth = frameWidth_;
    ButtonStrip::DrawNatural(g, image_, frameWidth_, frameHeight_, frame,
                             CPoint{face.left, face.top + (face.Height() - frameHeight_) / 2});
  }
  if (title_.IsEmpty()) return;
  MFont font = GetTitleFont();
  MStringFormat format{kAlignLeft, kVAlignTop, StringFormatSingleLine};
  CSize size = MRender::GetTextBounds(font, format, title_);
  int space = face.Width() - boxWidth;
  // Alignment works within the width right of the box. E.g. a face 100 wide, a box 16 wide and a
  // title 40 wide, centred: space is 84, x is 22, and the text starts 16+8+22 = 46 px in.
  int x = alignment_ == kAlignCenter ? (space - size.cx) / 2 : alignment_ == kAlignRight ? space - size.cx : 0;
  int y = vAlignment_ == kVAlignCenter   ? (face.Height() - size.cy) / 2
          : vAlignment_ == kVAlignBottom ? face.Height() - size.cy
                                         : 0;
  CRect text(face.left + boxWidth + kTextGap + x, face.top + y + kTextDrop, face.right, face.bottom);
  MRender::DrawString(g, title_, text, font, FrameTextColor(frame), format);
}

}  // namespace Nuvex
