/*
 * Drives a message or progress box drawn over a window's controls. The setters store the text, box
 * and values and start window timers on the manager's paint window. OnTimer must be fed those
 * timer ids; it advances the progress value and the fade counter and invalidates the box after
 * each step. Draw paints the box from the stored state during the window's own paint.
 */
#include "toolkit/core/PaintOverlay.h"

#include <algorithm>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/DrawTextFlags.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {
// Fade tick period: from 255, 24 ticks of 10 reach 15 (below 20), so a fade lasts about 1.2 s.
constexpr UINT kFadeMs = 50;
// Progress tick period: at 2 per tick, 0 to 100 takes 50 ticks, about 0.5 s.
constexpr UINT kProgressMs = 10;
constexpr int kFadeStart = 255;
constexpr UINT kTextFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
}  // namespace

PaintOverlay::PaintOverlay(PaintManager& manager) : manager_(manager) {}

void PaintOverlay::StartTimer(UINT id, UINT ms) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  HWND hwnd = manager_.GetPaintWnd();
  // Without a window there is nothing to animate; the values still hold.
  if (ws != nullptr && hwnd != nullptr) ws->SetTimer(hwnd, id, ms);
}

void PaintOverlay::StopTimer(UINT id) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  HWND hwnd = manager_.GetPaintWnd();
  if (ws != nullptr && hwnd != nullptr) ws->KillTimer(hwnd, id);
}

void PaintOverlay::Repaint(const CRect& rc) {
  manager_.InvalidateRect(rc, 0);
}

// The whole window is invalidated, so a box left at the old rectangle is cleared as well; target_
// and the timers stay as they were.
void PaintOverlay::SetMessage(const CString& text, CRect rc, int fontHeight) {
  text_ = text;
  rect_ = rc;
  fontHeight_ = fontHeight;
  value_ = 0;
  fade_ = kFadeStart;
  manager_.Invalidate();
}

void PaintOverlay::SetProgress(int percent, const CString& text, CRect rc) {
  // A repeated percent returns here even when the text or box differ.
  if (percent == target_) return;
  if (percent < 5) StopTimer(kFadeTimer);
  text_ = text;
  target_ = percent;
  fade_ = kFadeStart;
  // Example: client bottom 400 gives a box from 340 to 398.
  if (rc.IsRectEmpty()) {
    rc = manager_.GetClientRect();
    rc.top = rc.bottom - 60;
    rc.bottom -= 2;
  }
  rect_ = rc;
  // A target at or below the value (a negative step) is also taken at once.
  if (target_ - value_ < 6) {
    value_ = target_;
    Repaint(rect_);
    if (value_ > 99) StartTimer(kFadeTimer, kFadeMs);
  } else {
    StartTimer(kProgressTimer, kProgressMs);
  }
}

bool PaintOverlay::OnTimer(UINT id) {
  if (id == kProgressTimer) {
    // Held at the target: steps of 2 could pass an odd one and never stop.
    value_ = std::min(value_ + 2, target_);
    if (value_ >= target_) StopTimer(kProgressTimer);
    Repaint(rect_);
    if (value_ >= 100) StartTimer(kFadeTimer, kFadeMs);
    return true;
  }
  if (id == kFadeTimer) {
    fade_ -= 10;
    if (fade_ < 20) {
      fade_ = kFadeStart;
      // target_ is kept, so a later SetProgress with the same percent is still ignored.
      value_ = 0;
      StopTimer(kFadeTimer);
    }
    Repaint(rect_);
    return true;
  }
  return false;
}

void PaintOverlay::Reset() {
  StopTimer(kProgressTimer);
  StopTimer(kFadeTimer);
  text_.Empty();
  value_ = 0;
  target_ = 0;
  fade_ = kFadeStart;
}

void PaintOverlay::Draw(MGraphics& g, const CRect& clip) const {
  if (text_.IsEmpty() || rect_.IsRectEmpty() || !rect_.Intersects(clip)) return;
  MRender::DrawRoundRectange(g, rect_.left, rect_.top, rect_.Width(), rect_.Height(), 0, Color(0xFF6D6D6D), 2.0f,
                             Color(0xFF141414));
  MFont font{Manager::GetFontName(), fontHeight_, FontStyleRegular};
  CRect measured = rect_;
  // First pass with no DC and DT_CALCRECT only measures the wrapped text height at the box width.
  const int height = MRender::DrawTextW(nullptr, measured, text_, 0xFFFFFF, font, kTextFormat | DT_CALCRECT);
  CRect rc = rect_;
  // Example: box height 58, text height 16 gives an offset of 21; taller text gives a negative
  // offset.
  rc.top = rect_.top + (rect_.Height() - height) / 2;
  rc.bottom = rc.top + height;
  MRender::DrawTextW(&g.GetDC(), rc, text_, 0xFFFFFF, font, kTextFormat);
}

}  // namespace Nuvex
