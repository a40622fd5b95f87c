#include "toolkit/core/WindowPainter.h"

#include "toolkit/core/MControl.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

void WindowPainter::Paint(PaintManager& manager) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  HWND hwnd = manager.GetPaintWnd();
  if (ws == nullptr || hwnd == nullptr) return;
  Platform::PaintInfo paint = ws->BeginPaint(hwnd);
  CRect update(paint.rcPaint);
  CRect client = manager.GetClientRect();
  if (ws->IsIconic(hwnd) || !update.IntersectRect(update, client)) {
    ws->EndPaint(hwnd);
    return;
  }

  MDC buffer(client.Width(), client.Height());
  buffer.Fill(update, MDC::FromColorRef(manager.GetBorderColor()));
  CRect inner = client;
  inner.DeflateRect(1);
  CRect innerUpdate;
  if (innerUpdate.IntersectRect(inner, update)) buffer.Fill(innerUpdate, MDC::FromColorRef(manager.GetBackColor()));

  HDC hdc = &buffer;
  CRect clip = manager.IsLayered() ? client : update;
  for (auto [list, lock] :
       {std::pair{&manager.areas_, &manager.areaLock_}, std::pair{&manager.controls_, &manager.controlsLock_}}) {
    std::lock_guard guard(*lock);
    for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->Draw(hdc, clip);
  }

  // The block starts at the update area's top-left pixel.
  Platform::PixelBlock block;
  block.data = buffer.Data() + static_cast<std::size_t>(update.top) * buffer.Stride() + update.left * 4;
  block.width = update.Width();
  block.height = update.Height();
  block.stride = buffer.Stride();
  ws->PresentPixels(hwnd, block, update.ToWinRect());
  ws->EndPaint(hwnd);
}

}  // namespace Nuvex
