/*
 * Runs a horizontal slider whose value is minimum_ + offset_, with offset_ kept in 0..Range().
 * PlaceThumb recomputes the thumb rectangle from offset_ after every change of value, range, size
 * or thumb picture. MoveThumbPos turns a pointer x back into an offset and sends PositionChanged.
 * A press on the thumb starts a drag, which follows mouse moves and also the control timer; the
 * timer reads the pointer from the system and carries it through the parent containers. The
 * release ends the drag and sends Click. The face is drawn into one cached frame.
 */
#include "toolkit/controls/MSlider.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/window/WindowSystem.h"
#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {
constexpr int kThumbFrames = 4;
constexpr int kDisabledFrame = 3;
constexpr int kLineHeight = 2;

// a * b / c rounded to the nearest integer, for a, b >= 0 and c > 0.
long long MulDivNearest(long long a, long long b, long long c) {
  // Wide enough for a range and a span of any int.
  return static_cast<long long>((2 * static_cast<__int128>(a) * b + c) / (2 * static_cast<__int128>(c)));
}
}  // namespace

MSlider::MSlider(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, title, visible, enabled, 1) {
  textColor_ = Color(0xFF050505);
  alignment_ = kAlignCenter;
  vAlignment_ = kVAlignCenter;
  singleLine_ = 1;
  PlaceThumb();
}

MSlider::~MSlider() = default;

// --- geometry ---------------------------------------------------------------------------------

int MSlider::Range() const {
  // Taken in 64 bits because maximum - minimum can exceed int: -2e9..2e9 clamps to INT_MAX, and a
  // maximum below the minimum gives 0.
  long long range = static_cast<long long>(maximum_) - minimum_;
  return static_cast<int>(std::clamp(range, 0LL, static_cast<long long>(INT_MAX)));
}

int MSlider::GetTrackLeft() const {
  int frame = thumbImage_ != nullptr ? thumbFrameWidth_ : kThumbSize;
  // The track starts half a thumb frame in, so the thumb's centre can reach both ends: width 200
  // with a 20-pixel frame gives left + 10 and a span of 180.
  return rect_.left + frame / 2;
}

int MSlider::GetTrackSpan() const {
  int frame = thumbImage_ != nullptr ? thumbFrameWidth_ : kThumbSize;
  return std::max(rect_.Width() - frame, 0);
}

int MSlider::ThumbCentre() const {
  int range = Range();
  int span = GetTrackSpan();
  // With no range the thumb stays at the left end.
  if (range < 1) return GetTrackLeft();
  // Rounded to nearest and capped at the span: span 180, offset 50 and range 100 give 90.
  return GetTrackLeft() + static_cast<int>(std::min<long long>(MulDivNearest(span, offset_, range), span));
}

void MSlider::PlaceThumb() {
  int centre = ThumbCentre();
  // The thumb is kThumbSize wide around the centre and as tall as the slider.
  thumbRect_ = CRect(centre - kThumbSize / 2, rect_.top, centre + kThumbSize / 2, rect_.bottom);
}

void MSlider::Repaint() {
  update_ = 0;
  RepaintIfVisible();
}

void MSlider::SetControlRect(CRect rc) {
  MControlFont::SetControlRect(rc);
  // Track and thumb depend on the width, so the thumb is placed again.
  PlaceThumb();
  update_ = 0;
}

// --- values -----------------------------------------------------------------------------------

void MSlider::SetProgress(int value) {
  long long offset = static_cast<long long>(value) - minimum_;
  // Values below the minimum are ignored rather than clamped; values above it are clamped to the
  // maximum. No notification is sent.
  if (offset < 0) return;
  int clamped = static_cast<int>(std::min<long long>(offset, Range()));
  if (clamped == offset_) return;
  offset_ = clamped;
  PlaceThumb();
  Repaint();
}

int MSlider::GetProgress() const {
  return minimum_ + offset_;
}

void MSlider::SetRange(int minimum, int maximum) {
  // The value, not the offset, is kept across the change and then clamped into the new range:
  // value 50 under range 60..80 becomes 60.
  long long value = static_cast<long long>(minimum_) + offset_;
  minimum_ = minimum;
  maximum_ = maximum;
  offset_ = static_cast<int>(std::clamp(value - minimum_, 0LL, static_cast<long long>(Range())));
  PlaceThumb();
  Repaint();
}

void MSlider::SetShowValue(BOOL show, int scale) {
  showValue_ = show ? 1 : 0;
  // A scale below 1 becomes 1, so the shown value never divides by 0.
  scale_ = std::max(scale, 1);
  Repaint();
}

int MSlider::MoveThumbPos(CPoint pt) {
  int range = Range();
  int span = GetTrackSpan();
  // With no range or no track, nothing moves and the current offset is returned.
  if (range < 1 || span < 1) return offset_;
  long long along = static_cast<long long>(pt.x) - GetTrackLeft();
  // Left of the track gives 0 and past its end the full range. Between them it is the rounded
  // share: 45 pixels of a 180 span with range 100 give 25.
  long long offset = along <= 0 ? 0 : along >= span ? range : MulDivNearest(along, range, span);
  if (offset == offset_) return offset_;
  offset_ = static_cast<int>(offset);
  PlaceThumb();
  Repaint();
  // The offset, not the value, is returned.
  int result = offset_;
  // The handler may remove the slider: nothing of it is touched afterwards.
  SendMessageW(PositionChanged, static_cast<WPARAM>(GetProgress()), 0);
  return result;
}

// --- pictures ---------------------------------------------------------------------------------

int MSlider::SetImage(const char16_t* fileName, int frames) {
  int taken = MControlFont::SetImage(fileName, frames);
  // The track picture also registers the control timer that drives drags.
  AddMTimer();
  return taken;
}

int MSlider::SetThumbImage(const char16_t* fileName) {
  // Needs a paint manager and a name; on failure the old thumb picture stays.
  if (manager_ == nullptr || fileName == nullptr) return 0;
  // Loaded as a strip of kThumbFrames frames. Its frame width then sets the track's inset and
  // span.
  const ImgResInfo* info = manager_->AddImgResInfo(CString(fileName), kThumbFrames);
  if (info == nullptr || info->image == nullptr) return 0;
  thumbImage_ = info->image;
  thumbFrameWidth_ = info->frameWidth;
  thumbFrameHeight_ = info->frameHeight;
  PlaceThumb();
  Repaint();
  return 1;
}

// --- input ------------------------------------------------------------------------------------

void MSlider::BeginDrag() {
  // State 2 is the drag, and the tick starts the timer's throttle.
  state_ = 2;
  if (Platform::WindowSystem* ws = Platform::WindowSystem::Current()) lastTick_ = ws->GetTickCount();
  // Registering twice keeps one entry; a slider never given a track picture
  // follows the pointer too.
  AddMTimer();
  SetRunTimer(1);
}

void MSlider::EndDrag(CPoint pt) {
  SetRunTimer(0);
  // After a drag the state is hover (1) if the pointer is over the thumb of an enabled slider,
  // else 0.
  state_ = enabled_ && thumbRect_.PtInRect(pt) ? 1 : 0;
}

int MSlider::OnControlLButtonDown(UINT, CPoint pt) {
  if (!enabled_ || !rect_.PtInRect(pt)) return 0;
  // held_ marks the press until the release; hiding or disabling can clear it meanwhile.
  held_ = true;
  ControlList::Watch alive = Watched();
  if (thumbRect_.PtInRect(pt)) {
    BeginDrag();
    // A press on the thumb snaps its centre to the pointer.
    MoveThumbPos(pt);
    return 1;
  }
  MoveThumbPos(pt);
  // The PositionChanged handler may have removed the slider.
  if (alive.Gone()) return 1;
  // A track press that brought the thumb under the pointer, with the press still held, turns into
  // a drag.
  if (held_ && thumbRect_.PtInRect(pt)) BeginDrag();
  return 1;
}

int MSlider::OnControlMouseMove(UINT, CPoint pt) {
  if (state_ == 2) {
    MoveThumbPos(pt);
    return 1;
  }
  // Outside a press, moves only update the hover state.
  if (!held_) state_ = enabled_ && thumbRect_.PtInRect(pt) ? 1 : 0;
  return rect_.PtInRect(pt) ? 1 : 0;
}

int MSlider::OnControlLButtonUp(UINT, CPoint pt) {
  // Only the release of a press this slider took counts.
  if (!held_) return 0;
  held_ = false;
  EndDrag(pt);
  // Also for the release a lost activation sends: the value the thumb
  // shows is then the one the program hears of.
  SendMessageW(Click, 0, 0);
  return 1;
}

int MSlider::OnControlTimer() {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (state_ != 2 || ws == nullptr) return 0;
  UINT now = ws->GetTickCount();
  // The thumb moves at most once per kDragTickMs. The unsigned difference stays right across a
  // wrap of the tick count.
  if (now - lastTick_ < kDragTickMs) return 0;
  lastTick_ = now;
  CPoint pt;
  // The timer reads the pointer itself rather than waiting for a move.
  if (!PointerInSlider(&pt)) return 0;
  MoveThumbPos(pt);
  return 1;
}

bool MSlider::PointerInSlider(CPoint* pt) const {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  CPoint screen;
  // Fails without a window system or manager, or if the cursor or its client conversion cannot be
  // read.
  if (ws == nullptr || manager_ == nullptr || !Manager::GetCursorPos(&screen)) return false;
  Platform::WinPoint client{screen.x, screen.y};
  if (!ws->ScreenToClient(manager_->GetPaintWnd(), &client)) return false;
  // The containers between the window and the slider, outermost first, each
  // translate the point for their children as input routing does.
  std::vector<MControl*> chain;
  // The chain runs innermost first, up to the first parent that is not a control.
  for (MObject* up = parent_; up != nullptr;) {
    auto* container = dynamic_cast<MControl*>(up);
    if (container == nullptr) break;
    chain.push_back(container);
    up = container->GetParantObject();
  }
  CPoint point{client.x, client.y};
  // Walked outermost first; each container translates the point for the next one down, and the
  // last for the slider.
  for (std::size_t i = chain.size(); i-- > 0;) {
    const MControl* receiver = i == 0 ? this : chain[i - 1];
    CPoint moved = point;
    chain[i]->OnMousePointChange(moved);
    point = ChildPoint(receiver, point, moved);
  }
  *pt = point;
  return true;
}

void MSlider::SetControlVisible(int visible) {
  MControlFont::SetControlVisible(visible);
  // Hiding mid-press ends the drag and stops the timer without sending Click.
  if (!visible && held_) {
    held_ = false;
    EndDrag(CPoint{-1, -1});
  }
}

void MSlider::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  if (!enabled) {
    // Disabling always ends any press and drag, even when none is going on, and update_ is cleared
    // because the look changes.
    held_ = false;
    EndDrag(CPoint{-1, -1});
  }
  update_ = 0;
}

// --- painting ---------------------------------------------------------------------------------

void MSlider::DrawControl(HDC& hdc, CRect clip) {
  // One cached face frame, always frame 0.
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) { DrawFace(g, face); });
}

void MSlider::DrawFace(MGraphics& g, const CRect& face) {
  MDC& dc = g.GetDC();
  const int dx = face.left - rect_.left;  // client x to face x
  // A 2-pixel line, centred vertically, inset half a thumb at both ends and clipped to the face.
  const int top = face.top + (face.Height() - kLineHeight) / 2;
  CRect line;
  line.IntersectRect(CRect(face.left + kThumbSize / 2, top, face.right - kThumbSize / 2, top + kLineHeight), face);
  MRender::DrawColor(&dc, line, kLineColor);

  CRect thumb = thumbRect_;
  thumb.OffsetRect(dx, face.top - rect_.top);
  // thumbRect_ and the centre are in client coordinates and are shifted onto the face.
  const int centre = ThumbCentre() + dx;
  // Without a thumb picture, or with no range, only the line and the value text are drawn.
  if (thumbImage_ != nullptr && Range() >= 1) {
    CRect filled(line.left, line.top, std::min(centre, line.right), line.bottom);
    // The part left of the thumb is filled in the selection colour, or in the disabled text colour
    // when disabled.
    if (!filled.IsRectEmpty())
      MRender::DrawColor(&dc, filled, enabled_ ? Manager::GetSelectColor() : MRender::DisabledTextColor());
    // The thumb picture fills a kThumbSize square centred in the thumb rectangle.
    CRect square(centre - kThumbSize / 2, thumb.top + (thumb.Height() - kThumbSize) / 2, centre + kThumbSize / 2,
                 thumb.top + (thumb.Height() - kThumbSize) / 2 + kThumbSize);
    CRect source;
    // The disabled frame is used only if the strip has it; otherwise frame 0.
    int frame =
        !enabled_ && ButtonStrip::FrameSource(thumbImage_, thumbFrameWidth_, thumbFrameHeight_, kDisabledFrame, source)
            ? kDisabledFrame
            : 0;
    ButtonStrip::DrawStretched(g, thumbImage_, thumbFrameWidth_, thumbFrameHeight_, frame, square);
  }
  if (showValue_) {
    CString text;
    // The title, then value / scale, with a percent sign when the maximum is 100: title "Vol ",
    // value 40 and scale 1 give "Vol 40%". The text is drawn in the thumb rectangle.
    text.Format(u"%s%d%s", title_, GetProgress() / scale_, maximum_ == 100 ? u"%" : u"");
    MRender::DrawString(g, text, thumb, GetTitleFont(), GetTitleColor(), GetStringFormat());
  }
}

}  // namespace Nuvex
