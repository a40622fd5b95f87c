/*
 * Runs the behaviour all push buttons share. Mouse input goes through the PushStates machine in
 * states_. Each transition it reports is shown by ShowState and passed to OnStateChanged with the
 * old state, and may send Press or Click. Painting asks DrawCachedFace for the four face frames,
 * which subclasses draw in DrawFrame, and shows the slice ShownFrame picks. Title colours are a
 * four-entry table indexed by state.
 */
#include "toolkit/controls/MPushButton.h"

#include <algorithm>

#include "platform/window/WindowSystem.h"
#include "toolkit/controls/internal/PushStates.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {
constexpr int kFaceFrames = 4;
}  // namespace

MPushButton::MPushButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled,
                         bool handCursor)
    : MControlFont(parent, id, rc, title, visible, enabled, 1),
      states_(std::make_unique<PushStates>()),
      handCursor_(handCursor) {
  alignment_ = kAlignCenter;
  singleLine_ = 1;
  // A button built disabled starts on the disabled frame.
  if (!enabled_) states_->SetState(3);
}

MPushButton::~MPushButton() = default;

int MPushButton::GetState() const {
  return states_->State();
}

void MPushButton::SetState(int state) {
  states_->SetState(state);
}

int MPushButton::ShownFrame() const {
  return states_->State();
}

void MPushButton::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, kFaceFrames, ShownFrame(),
                 [this](MGraphics& g, const CRect& face, int frame) { DrawFrame(g, face, frame); });
}

// --- title colours ---------------------------------------------------------------

void MPushButton::StoreTextColors(Color normal, Color hover, Color pressed, Color disabled) {
  textColors_[0] = normal;
  textColors_[1] = hover;
  textColors_[2] = pressed;
  textColors_[3] = disabled;
}

void MPushButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
  StoreTextColors(normal, hover, pressed, disabled);
  update_ = 0;
  RepaintIfVisible();
}

Color MPushButton::GetStateTextColor(int state) const {
  // States outside the table are clamped: 7 reads the disabled colour and -1 the normal one.
  return textColors_[std::clamp(state, 0, 3)];
}

// --- input -----------------------------------------------------------------------

void MPushButton::SetCursorShape(bool hand) {
  // Without a paint manager the cursor is left as it is.
  if (manager_ != nullptr) manager_->SetCursor(hand ? Platform::CursorShape::Hand : Platform::CursorShape::Arrow);
}

void MPushButton::OnStateChanged(int) {}

int MPushButton::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  int before = states_->State();
  PushStates::Result result = states_->Move(enabled_ != 0, inside);
  // The hand is set on every move inside: a neighbour left later in the
  // same walk may have put the arrow back.
  if (handCursor_ && enabled_ && !states_->Held() && (inside || result == PushStates::kChanged)) {
    // Inside gives the hand. Leaving, which the machine reports as a change, puts the arrow back
    // once. While the button is held the cursor is not touched.
    SetCursorShape(inside);
  }
  if (result == PushStates::kChanged) {
    ShowState();
    OnStateChanged(before);
  }
  return inside ? 1 : 0;
}

int MPushButton::OnControlLButtonDown(UINT, CPoint pt) {
  int before = states_->State();
  // Any press the state machine does not accept (disabled, or outside) returns 0 and changes
  // nothing.
  if (states_->Press(enabled_ != 0, rect_.PtInRect(pt)) != PushStates::kPressed) return 0;
  if (handCursor_) SetCursorShape(true);
  ShowState();
  OnStateChanged(before);
  // Press goes out only after the pressed frame is shown and OnStateChanged has run.
  SendMessageW(Press, 0, 0);
  return 1;
}

int MPushButton::OnControlLButtonUp(UINT, CPoint pt) {
  int before = states_->State();
  PushStates::Result result = states_->Release(enabled_ != 0, rect_.PtInRect(pt));
  // A release the machine ignores returns 0 without a repaint.
  if (result == PushStates::kNone) return 0;
  ShowState();
  OnStateChanged(before);
  // OnReleaseClick comes after the repaint and OnStateChanged because the Click handler may remove
  // the button.
  if (result == PushStates::kClicked) OnReleaseClick();
  return 1;
}

void MPushButton::OnReleaseClick() {
  SendMessageW(Click, 0, 0);
}

void MPushButton::SetControlEnabled(int enabled) {
  // The base records the flag first. The state machine then moves into or out of the disabled
  // state, and OnStateChanged runs only if it did.
  MControlFont::SetControlEnabled(enabled);
  int before = states_->State();
  if (states_->Enable(enabled != 0) == PushStates::kChanged) OnStateChanged(before);
}

}  // namespace Nuvex
