/*
 * Keeps a scroll bar's range, position and page, and derives from them in Layout whether it is
 * active and where its thumb lies in client coordinates. Every setter clamps its input, relays out
 * and repaints. Dragging and track presses go through MoveRange, which works the other way: it
 * places the thumb first, takes the position from it and then sends PositionChanged. Input is
 * taken only while active, and drawing caches two faces, one with the hovered thumb frame.
 */
#include "toolkit/controls/MScroll.h"

#include <algorithm>

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

namespace {
// Frames of the strip.
constexpr int kTrackFrame = 0;
constexpr int kHoverThumbFrame = 1;
constexpr int kThumbFrame = 2;

// Clamps a wide value into lo..hi; when hi is below lo the result is lo, e.g. (5, 0, -3) gives 0.
int ClampInt(long long v, int lo, int hi) {
  return static_cast<int>(std::clamp<long long>(v, lo, std::max(lo, hi)));
}
}  // namespace

MScroll::MScroll(MObject* parent, UINT id, CRect rc, BOOL visible, bool vertical)
    : MControlFont(parent, id, rc, u"", visible, 1, 1), vertical_(vertical) {
  frames_ = 3;
  Layout();
}

int MScroll::Length() const {
  return std::max(0, vertical_ ? rect_.Height() : rect_.Width());
}

int MScroll::Start() const {
  return vertical_ ? rect_.top : rect_.left;
}

void MScroll::PlaceThumb(int start, int length) {
  thumb_ = vertical_ ? CRect(rect_.left, start, rect_.right, start + length)
                     : CRect(start, rect_.top, start + length, rect_.bottom);
}

void MScroll::Layout() {
  const int length = Length();
  if (autoPage_) {
    // One screen is the bar's length, but never less than a tenth of the
    // range, so a very long content still gets a thumb worth dragging.
    page_ = static_cast<long long>(length) * 10 < range_ ? range_ / 10 : length;
  }
  // The bar is inactive when there is no range, when everything fits in one page (page >= range),
  // or when the bar has no length.
  active_ = range_ > 0 && page_ < range_ && length > 0 ? 1 : 0;
  if (!active_) {
    thumb_ = CRect();
    thumbLength_ = 0;
    // A drag in progress is dropped along with its anchor.
    if (dragState_ == kDragging) anchor_ = -1;
    dragState_ = kNone;
    return;
  }
  // The thumb is the page's share of the bar: page 200, length 200 and range 1000 give 40 pixels.
  long long g = static_cast<long long>(page_) * length / range_;
  // Short thumbs grow to kMinThumb, or to 50 pixels less than the bar on bars too short for that.
  // So 40 becomes 100 on a 200-pixel bar and 70 on a 120-pixel one; on 50 pixels or less this
  // gives 0 or below.
  if (g < kMinThumb) g = length - 50 <= kMinThumb ? length - 50 : kMinThumb;
  // Bars of 50 pixels and less would get no thumb at all: half the bar.
  if (g < 1) g = std::max(1, length / 2);
  thumbLength_ = ClampInt(g, 1, length);
  const int span = length - thumbLength_;
  // The position is mapped onto the span the thumb can travel: position 500, range 1000 and span
  // 100 put it 50 pixels in. Position equal to range puts it at the far end.
  const int offset = span > 0 ? static_cast<int>(static_cast<long long>(position_) * span / range_) : 0;
  PlaceThumb(Start() + offset, thumbLength_);
}

void MScroll::SetScrollInfo(int range, int position, int page, int step) {
  // A negative range becomes 0, which makes the bar inactive.
  range_ = std::max(range, 0);
  position_ = ClampInt(position, 0, range_);
  if (page != 0) {
    // A negative page is stored as 0. Either way the automatic page is off from now on.
    page_ = std::max(page, 0);
    autoPage_ = false;
  }
  if (step != 0) step_ = step;
  Layout();
  RepaintIfVisible();
}

void MScroll::SetScrollMaxRange(int range) {
  range_ = std::max(range, 0);
  // With a fixed page the position is only pulled back inside the new range.
  position_ = autoPage_ ? 0 : std::min(position_, range_);
  Layout();
  RepaintIfVisible();
}

void MScroll::SetScrollSize(int page, int step) {
  // Passes the current range and position, so only page and step change; zeros keep them.
  SetScrollInfo(range_, position_, page, step);
}

void MScroll::SetScrollCurrentPos(int position) {
  int clamped = ClampInt(position, 0, range_);
  // The same position causes no relayout and no repaint.
  if (clamped == position_) return;
  position_ = clamped;
  Layout();
  RepaintIfVisible();
}

void MScroll::SetScrollFinalPos() {
  SetScrollCurrentPos(range_);
}

int MScroll::ScrollRow(int rows) {
  int old = position_;
  // Computed in 64 bits before clamping: position 30, rows -5 and step 10 give -20, clamped to 0.
  SetScrollCurrentPos(ClampInt(static_cast<long long>(position_) + static_cast<long long>(rows) * step_, 0, range_));
  return position_ != old ? 1 : 0;
}

int MScroll::MoveRange(int pixels) {
  if (!active_) return 0;
  const int start = Start();
  const int span = Length() - thumbLength_;
  const int from = ThumbStart();
  // The thumb stays on the track, between start and start + span.
  const int to = ClampInt(static_cast<long long>(from) + pixels, start, start + span);
  if (to == from) return 0;
  PlaceThumb(to, thumbLength_);
  // The position is read back from the thumb: 30 pixels into a 100-pixel span with range 1000
  // gives 300.
  position_ = span > 0 ? ClampInt(static_cast<long long>(to - start) * range_ / span, 0, range_) : 0;
  changing_ = 1;
  RequestRepaint(rect_, 1);
  // changing_ is cleared only if the PositionChanged handler did not remove the bar; the watch
  // tells which.
  ControlList::Watch alive = Watched();
  SendMessageW(PositionChanged, static_cast<WPARAM>(position_), 0);
  if (!alive.Gone()) changing_ = 0;
  // The pixels actually moved, which a drag adds to its anchor.
  return to - from;
}

void MScroll::SetControlRect(CRect rc) {
  // Only rect_ is set and the thumb relaid out; no repaint is requested here.
  rect_ = rc;
  Layout();
}

int MScroll::OnCheckMouseResponse(UINT, CPoint) {
  return active_;
}

int MScroll::OnControlMouseMove(UINT, CPoint pt) {
  if (!active_) return 0;
  if (dragState_ == kDragging) {
    // The anchor follows the thumb, so a pointer gone past an end has to
    // come back to the thumb before it moves it again.
    anchor_ += MoveRange(Along(pt) - anchor_);
    return 1;
  }
  // A hover change only repaints; the position does not move.
  int over = thumb_.PtInRect(pt) ? kHover : kNone;
  if (over != dragState_) {
    dragState_ = over;
    RequestRepaint(rect_, 0);
  }
  return rect_.PtInRect(pt) ? 1 : 0;
}

int MScroll::OnControlLButtonDown(UINT, CPoint pt) {
  // Only presses are refused when disabled; moves and releases still run.
  if (!active_ || !enabled_) return 0;
  if (thumb_.PtInRect(pt)) {
    dragState_ = kDragging;
    // The anchor is the pointer's coordinate along the bar, and later moves are measured from it.
    anchor_ = Along(pt);
    RequestRepaint(rect_, 0);
    return 1;
  }
  if (!rect_.PtInRect(pt)) return 0;
  // A track press jumps towards the pointer by the page's share of the bar, at least one pixel:
  // length 200, page 200 and range 1000 jump 40 pixels.
  int jump = std::max(1, ClampInt(static_cast<long long>(Length()) * page_ / range_, 0, Length()));
  MoveRange(Along(pt) < ThumbStart() ? -jump : jump);
  return 1;
}

int MScroll::OnControlLButtonUp(UINT, CPoint pt) {
  if (dragState_ != kDragging) return 0;
  anchor_ = -1;
  // The thumb shows hovered if the release is over it.
  dragState_ = thumb_.PtInRect(pt) ? kHover : kNone;
  RequestRepaint(rect_, 0);
  return 1;
}

// The strip frame in three parts: the ends at their own size, the middle
// stretched, so rounded ends keep their shape on any length.
void MScroll::DrawStrip(MGraphics& g, const CRect& dest, int frame) const {
  CRect src;
  // Nothing is drawn if the frame cannot be found in the strip.
  if (!ButtonStrip::FrameSource(image_, frameWidth_, frameHeight_, frame, src)) return;
  const int destLength = vertical_ ? dest.Height() : dest.Width();
  const int srcLength = vertical_ ? src.Height() : src.Width();
  // If the bar or the source is too short for two caps and a middle pixel, the frame is stretched
  // whole.
  if (destLength < 2 * kCap + 1 || srcLength < 2 * kCap + 1) {
    MRender::DrawImage(g, image_, dest, src.left, src.top, src.Width(), src.Height());
    return;
  }
  if (vertical_) {
    // The caps sit on the ends along the bar: top and bottom when vertical, left and right when
    // horizontal.
    MRender::DrawImageFrameMID(g, image_, dest, src.left, src.top, src.Width(), src.Height(), 0, kCap, 0, kCap);
  } else {
    MRender::DrawImageFrameMID(g, image_, dest, src.left, src.top, src.Width(), src.Height(), kCap, 0, kCap, 0);
  }
}

void MScroll::DrawControl(HDC& hdc, CRect clip) {
  if (!active_) return;
  // Face 0, with the hovered thumb frame, is used while hovered or dragging; face 1 otherwise.
  const int shown = dragState_ != kNone ? 0 : 1;
  DrawCachedFace(hdc, clip, 2, shown, [this](MGraphics& g, const CRect& face, int state) {
    // thumb_ is kept in client coordinates, so it is shifted by the face's offset into the cache.
    const CPoint shift(face.left - rect_.left, face.top - rect_.top);
    DrawStrip(g, face, kTrackFrame);
    CRect thumb = thumb_;
    thumb.OffsetRect(shift.x, shift.y);
    DrawStrip(g, thumb, state == 0 ? kHoverThumbFrame : kThumbFrame);
  });
}

}  // namespace Nuvex
