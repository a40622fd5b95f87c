/*
 * Keeps each window's invalid box in its record under the record's paintLock, so other threads can
 * invalidate while the UI thread paints. Next walks the top-level windows and their children depth
 * first, parent before child. It makes WM_PAINT for the first visible window that has a non-empty
 * box and is not already inside a paint. Dispatch sends WM_PAINT synchronously with insidePaint
 * set. Begin, called from the handler, hands over the box, clears it and sets beganPaint, which
 * Dispatch checks afterwards.
 */
#include "platform/window/PaintScheduler.h"

#include "platform/window/MessagePump.h"
#include "platform/window/RectMath.h"
#include "platform/window/WindowCore.h"
#include "platform/window/WindowRecord.h"

namespace Platform {

bool PaintScheduler::Invalidate(HWND hwnd, const WinRect* rect, bool erase) {
  auto record = core_.FindLive(hwnd);
  if (!record) return false;
  {
    std::lock_guard lock(record->paintLock);
    // Reads the size under the paint lock, which the core holds when it changes it.
    WinRect client{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
    // A rect wholly outside the client area intersects to empty, and the call then returns true
    // with nothing invalidated.
    WinRect area = rect ? IntersectRects(*rect, client) : client;
    if (IsEmptyRect(area)) return true;
    // Invalidating {0,0,10,10} and then {50,50,60,60} leaves the single box {0,0,60,60}.
    record->invalid = UnionRects(record->invalid, area);
    record->eraseRequested = record->eraseRequested || erase;
  }
  // The UI thread looks for paints itself before it waits; other threads must wake it so the new
  // box is seen.
  if (!core_.IsUiThread()) core_.Pump().Wake();
  return true;
}

bool PaintScheduler::Validate(HWND hwnd, const WinRect* rect) {
  auto record = core_.FindLive(hwnd);
  if (!record) return false;
  std::lock_guard lock(record->paintLock);
  // The invalid area is one box: it is validated when the rectangle covers it.
  if (!rect || SameRect(UnionRects(*rect, record->invalid), *rect)) {
    record->invalid = {};
    record->eraseRequested = false;
  }
  return true;
}

bool PaintScheduler::UpdateRect(HWND hwnd, WinRect* rect) const {
  auto record = core_.FindLive(hwnd);
  if (!record) return false;
  std::lock_guard lock(record->paintLock);
  if (rect) *rect = record->invalid;
  return !IsEmptyRect(record->invalid);
}

bool PaintScheduler::Find(HWND hwnd, Message* out) const {
  auto record = core_.FindLive(hwnd);
  // An invisible window is skipped together with all of its children.
  if (!record || !record->IsVisibleFlag()) return false;
  {
    std::lock_guard lock(record->paintLock);
    // insidePaint keeps a window whose handler is still running from being handed a second
    // WM_PAINT.
    if (!IsEmptyRect(record->invalid) && !record->insidePaint) {
      *out = core_.Pump().Make(hwnd, WM_PAINT, 0, 0);
      return true;
    }
  }
  for (HWND child : record->children) {
    if (Find(child, out)) return true;
  }
  return false;
}

bool PaintScheduler::Next(Message* out) const {
  for (HWND top : core_.TopLevelWindows()) {
    if (Find(top, out)) return true;
  }
  return false;
}

bool PaintScheduler::Update(HWND hwnd) {
  if (!core_.FindLive(hwnd)) return false;
  // Sends WM_PAINT directly, bypassing the queue, and only when there is a box and the window is
  // visible.
  if (UpdateRect(hwnd, nullptr) && core_.IsWindowVisible(hwnd)) Dispatch(hwnd);
  return true;
}

LRESULT PaintScheduler::Dispatch(HWND hwnd) {
  auto record = core_.FindLive(hwnd);
  if (!record) return 0;
  WinRect before;
  {
    std::lock_guard lock(record->paintLock);
    before = record->invalid;
    record->insidePaint = true;
    record->beganPaint = false;
  }
  // The lock is released across the send because the handler calls Begin, which takes the same
  // lock.
  LRESULT result = core_.SendMessage(hwnd, WM_PAINT, 0, 0);
  std::lock_guard lock(record->paintLock);
  record->insidePaint = false;
  // A handler that did not take the area has it validated, unless it grew
  // meanwhile (a new invalidation must still be painted).
  if (!record->beganPaint && SameRect(record->invalid, before)) {
    record->invalid = {};
    record->eraseRequested = false;
  }
  return result;
}

PaintInfo PaintScheduler::Begin(HWND hwnd) {
  PaintInfo info;
  auto record = core_.FindLive(hwnd);
  if (!record) return info;
  {
    std::lock_guard lock(record->paintLock);
    info.rcPaint = record->invalid;
    info.erase = record->eraseRequested;
    record->invalid = {};
    record->eraseRequested = false;
    record->beganPaint = true;
  }
  // WM_ERASEBKGND is sent after the lock is released and before control returns to the handler.
  if (info.erase) core_.SendMessage(hwnd, WM_ERASEBKGND, 0, 0);
  return info;
}

}  // namespace Platform
