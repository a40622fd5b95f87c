#include "toolkit/core/WindowPainter.h"

#include "platform/window/WindowSystem.h"
#include "toolkit/core/MControl.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"
#include "toolkit/core/internal/PlatformTypes.h"

namespace Nuvex {

using Platform::WindowSystem;

WindowPainter::WindowPainter(PaintManager& manager) : manager_(manager) {}

void WindowPainter::Bind(HWND hwnd) {
  WindowSystem* ws = WindowSystem::Current();
  createdLayered_ = ws != nullptr && (ws->GetExStyle(hwnd) & Platform::WS_EX_LAYERED) != 0;
  cooling_ = false;
  deferred_ = CRect();
}

void WindowPainter::SetBackMode(int mode, int param) {
  backMode_ = mode;
  backParam_ = param;
  backCache_.reset();
}

void WindowPainter::Release() {
  backImage_.reset();
  backCache_.reset();
  graphics_.reset();
  buffer_.reset();
  cooling_ = false;
  deferred_ = CRect();
}

bool WindowPainter::OnTimer(UINT id) {
  if (id != kThrottleTimer) return false;
  WindowSystem* ws = WindowSystem::Current();
  HWND hwnd = manager_.GetPaintWnd();
  if (ws != nullptr && hwnd != nullptr) ws->KillTimer(hwnd, kThrottleTimer);
  cooling_ = false;
  if (!deferred_.IsRectEmpty()) {
    Platform::WinRect rc = ToWinRect(deferred_);
    deferred_ = CRect();
    if (ws != nullptr && hwnd != nullptr) ws->InvalidateRect(hwnd, &rc, false);
  }
  return true;
}

MDC& WindowPainter::BufferFor(int width, int height) {
  if (!buffer_ || buffer_->Width() != width || buffer_->Height() != height) {
    graphics_.reset();
    buffer_ = std::make_unique<MDC>(width, height);
  }
  if (!graphics_) graphics_ = std::make_unique<MGraphics>(*buffer_);
  return *buffer_;
}

void WindowPainter::Paint() {
  WindowSystem* ws = WindowSystem::Current();
  HWND hwnd = manager_.GetPaintWnd();
  if (ws == nullptr || hwnd == nullptr) return;
  Platform::PaintInfo paint = ws->BeginPaint(hwnd);
  CRect update = ToCRect(paint.rcPaint);
  CRect client = manager_.GetClientRect();
  if (ws->IsIconic(hwnd) || !update.IntersectRect(update, client)) {
    ws->EndPaint(hwnd);
    return;
  }
  if (cooling_) {
    // Too soon after the last paint: the throttle timer asks again.
    deferred_.UnionRect(deferred_, update);
    ws->EndPaint(hwnd);
    return;
  }

  const bool layered = manager_.IsLayered() != 0;
  MDC& dc = BufferFor(client.Width(), client.Height());
  MGraphics& g = *graphics_;
  painting_ = true;
  // The buffer outlives the paint, so the update area starts out as a
  // fresh buffer would: transparent black.
  dc.Fill(update, 0);
  g.SetClip(update);
  DrawBackground(dc, client, update);
  DrawControls(&dc, layered ? client : update);
  if (layered) FixAlpha(dc, update);
  manager_.overlay_.Draw(g, update);
  g.ResetClip();
  painting_ = false;
  Present(hwnd, dc, client, update, layered);
  ws->EndPaint(hwnd);

  cooling_ = ws->SetTimer(hwnd, kThrottleTimer, kThrottleMs) != 0;
}

void WindowPainter::DrawBackground(MDC& dc, const CRect& client, const CRect& update) {
  if (backImage_) {
    if (!backCache_ || backCache_->Width() != client.Width() || backCache_->Height() != client.Height()) {
      backCache_ = std::make_unique<MDC>(client.Width(), client.Height());
      MGraphics cache(*backCache_);
      const int w = backImage_->GetWidth();
      const int h = backImage_->GetHeight();
      if (backMode_ == 1) {
        MRender::DrawImageFrame(cache, backImage_.get(), client, 0, 0, w, h, backParam_);
      } else {
        MRender::DrawImage(cache, backImage_.get(), CRect(0, 0, w, h), 0, 0, w, h);
      }
    }
    // The update area was cleared, so a copy is the picture drawn over it.
    MRender::BitBlt(&dc, update.left, update.top, update.Width(), update.Height(), backCache_.get(), update.left,
                    update.top);
    return;
  }
  // On the cleared area a fill is exactly the alpha-254 colour drawn over.
  CRect border;
  if (border.IntersectRect(client, update)) dc.Fill(border, MDC::FromColorRef(manager_.GetBorderColor()));
  CRect inner = client;
  inner.DeflateRect(1);
  CRect back;
  if (back.IntersectRect(inner, update)) dc.Fill(back, MDC::FromColorRef(manager_.GetBackColor()));
}

void WindowPainter::DrawControls(HDC dc, const CRect& clip) {
  for (const ControlList* list : {&manager_.areas_, &manager_.controls_}) {
    bool stillHere = list->Walk([&](MControl* control) {
      control->Draw(dc, clip);
      return false;
    });
    if (!stillHere) return;
  }
}

void WindowPainter::FixAlpha(MDC& dc, const CRect& rc) {
  for (int y = rc.top; y < rc.bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(dc.Data() + static_cast<std::size_t>(y) * dc.Stride());
    for (int x = rc.left; x < rc.right; ++x) {
      std::uint32_t& p = row[x];
      if ((p >> 24) == 0 && (p & 0x00FFFFFF) != 0) p |= 0xFF000000u;
    }
  }
}

void WindowPainter::Present(HWND hwnd, MDC& dc, const CRect& client, const CRect& update, bool layered) {
  WindowSystem* ws = WindowSystem::Current();
  CRect out = update;
  if (layered) {
    UINT ex = ws->GetExStyle(hwnd);
    // The window is told it is layered even when it already was; a refusal
    // changes nothing about what is shown.
    if ((ex & Platform::WS_EX_LAYERED) == 0) ws->SetExStyle(hwnd, ex | Platform::WS_EX_LAYERED);
    out = client;
    if (!(createdLayered_ && ws->HasCompositor())) {
      // An opaque window: lay the picture on the back colour, as the
      // desktop would lay it on what lies beneath.
      const std::uint32_t back = manager_.GetBackColor();
      const std::uint32_t br = back & 0xFF, bg = (back >> 8) & 0xFF, bb = (back >> 16) & 0xFF;
      auto* px = reinterpret_cast<std::uint32_t*>(dc.Data());
      const std::size_t count = static_cast<std::size_t>(dc.Width()) * dc.Height();
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = px[i];
        const std::uint32_t rest = 255 - (p >> 24);
        auto over = [rest](std::uint32_t c, std::uint32_t b) {
          return std::min<std::uint32_t>(255, c + (b * rest + 127) / 255);
        };
        px[i] =
            0xFF000000u | (over((p >> 16) & 0xFF, br) << 16) | (over((p >> 8) & 0xFF, bg) << 8) | over(p & 0xFF, bb);
      }
    }
  }
  Platform::PixelBlock block;
  block.data = dc.Data() + static_cast<std::size_t>(out.top) * dc.Stride() + static_cast<std::size_t>(out.left) * 4;
  block.width = out.Width();
  block.height = out.Height();
  block.stride = dc.Stride();
  // A window that went away meanwhile shows nothing; there is nothing to
  // retry, so the result is not needed.
  ws->PresentPixels(hwnd, block, ToWinRect(out));
}

}  // namespace Nuvex
