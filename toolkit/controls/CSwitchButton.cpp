/*
 * On/off switch holding two strips, one per check value. LoadStrip resolves a name in the skin
 * folder and splits the picture into equal-width frames; SetImage loads both strips. The mouse
 * handlers track held_ and the hover state. A release inside after a press flips check_ and sends
 * Click. DrawControl picks the strip by check_ and draws frame state_ through a four-frame cached
 * face.
 */
#include "toolkit/controls/CSwitchButton.h"

#include <algorithm>

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {
constexpr int kFaceFrames = 4;
}  // namespace

CSwitchButton::CSwitchButton(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, u"", visible, enabled, 1) {
  tabStop_ = 1;
  // A switch created disabled starts on frame 3.
  state_ = enabled_ ? 0 : 3;
}

CSwitchButton::~CSwitchButton() = default;

CSwitchButton::Strip CSwitchButton::LoadStrip(PaintManager* manager, const char16_t* file, int frames) {
  Strip strip;
  CString name(file);
  if (name.IsEmpty()) return strip;
  // Without a manager, a default ImageCache resolves the skin path.
  CString path = manager != nullptr ? manager->GetImageCache().SkinPath(name) : ImageCache().SkinPath(name);
  strip.image = MRender::LoadImageFromFile(path);
  if (strip.image) {
    // The max keeps a zero or negative count from dividing by zero: 120 pixels with 3 frames gives
    // 40-pixel frames.
    strip.frameWidth = strip.image->GetWidth() / std::max(frames, 1);
    strip.frameHeight = strip.image->GetHeight();
  }
  return strip;
}

int CSwitchButton::SetImage(const char16_t* onFile, const char16_t* offFile, int frames) {
  on_ = LoadStrip(manager_, onFile, frames);
  off_ = LoadStrip(manager_, offFile, frames);
  frames_ = std::max(frames, 1);
  update_ = 0;
  RepaintIfVisible();
  return 1;
}

int CSwitchButton::SetCheck(int check) {
  check = check ? 1 : 0;
  int before = check_;
  check_ = check;
  state_ = enabled_ ? 0 : 3;
  // The strip changes with the check: the cache is drawn again.
  if (check_ != before) UpdateControl(1, 0);
  return check_;
}

void CSwitchButton::ShowState(int state) {
  if (state_ == state) return;
  state_ = state;
  UpdateControl(0, 0);
}

int CSwitchButton::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  // While held, the hover frame stays at 1 until the release.
  if (enabled_ && !held_) ShowState(inside ? 1 : 0);
  return inside ? 1 : 0;
}

int CSwitchButton::OnControlLButtonDown(UINT, CPoint pt) {
  if (!enabled_ || !rect_.PtInRect(pt)) return 0;
  held_ = true;
  ShowState(1);
  return 1;
}

int CSwitchButton::OnControlLButtonUp(UINT, CPoint pt) {
  bool wasHeld = held_;
  held_ = false;
  if (!enabled_) return 0;
  // A release outside only clears the hover look and consumes the event; the check is kept.
  if (!rect_.PtInRect(pt)) {
    ShowState(0);
    return 1;
  }
  // A release with no press on this switch is not consumed.
  if (!wasHeld) return 0;
  check_ = check_ ? 0 : 1;
  // The pointer is inside, so the hover frame is shown after the flip.
  state_ = 1;
  UpdateControl(1, 0);
  // The handler may remove the switch: nothing of it is touched after.
  SendMessageW(Click, 0, check_);
  return 1;
}

void CSwitchButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  // A press in progress is dropped, so the next release does not flip the check.
  held_ = false;
  state_ = enabled ? 0 : 3;
}

void CSwitchButton::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, kFaceFrames, state_, [this](MGraphics& g, const CRect& face, int frame) {
    const Strip& strip = check_ ? on_ : off_;
    ButtonStrip::DrawStretched(g, strip.image.get(), strip.frameWidth, strip.frameHeight, frame, face);
  });
}

}  // namespace Nuvex
