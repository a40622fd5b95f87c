#pragma once

// Invalidation and WM_PAINT. Each window keeps one invalid box (the
// bounding box of what was invalidated), which any thread may extend; the
// loop makes WM_PAINT for visible windows with a box, and a WM_PAINT
// handler that never calls BeginPaint has its box validated on return, so
// an unhandled paint is not repeated endlessly.

#include "platform/window/WindowSystem.h"

namespace Platform {

class WindowCore;

class PaintScheduler {
 public:
  explicit PaintScheduler(WindowCore& core) : core_(core) {}

  // Any thread; false for dead windows.
  bool Invalidate(HWND, const WinRect* rect, bool erase);
  bool Validate(HWND, const WinRect* rect);
  bool UpdateRect(HWND, WinRect*) const;
  // UI thread.
  bool Next(Message*) const;
  bool Update(HWND);
  LRESULT Dispatch(HWND);
  PaintInfo Begin(HWND);

 private:
  bool Find(HWND, Message*) const;

  WindowCore& core_;
};

}  // namespace Platform
