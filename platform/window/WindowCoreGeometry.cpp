/*
 * Implements window geometry and show states: rectangles, min/max queries, show, hide, minimise,
 * maximise and restore, SetWindowPos, coordinate conversion and hit testing. Each change follows
 * one order: update the record (SetRect and style bits), tell the display, send WM_SIZE and
 * WM_MOVE through SendSizeMove, then invalidate. Any SendMessage can destroy the window, so
 * methods holding a shared record check `dead` after sending and stop. ShowInternal and
 * HideInternal serve ShowWindow, SetWindowPos and the focus code, and they call back into
 * activation and capture.
 */
#include <algorithm>

#include "platform/window/RectMath.h"
#include "platform/window/WindowCore.h"

namespace Platform {

namespace {
// Placed in maxTrackSize before WM_GETMINMAXINFO, so handlers can lower it.
constexpr int kMaxTrack = 32767;
}  // namespace

// --- geometry and show states --------------------------------------------

void WindowCore::SetRect(WindowRecord& record, const WinRect& rect) {
  // Under the paint lock: InvalidateRect reads the size from other threads.
  std::lock_guard lock(record.paintLock);
  // For example, shrinking a window to 150x80 clips an invalid area (100,50,200,100) to
  // (100,50,150,80).
  record.rect = rect;
  // Keeps a pending invalid area inside the new client area.
  record.invalid = IntersectRects(record.invalid, {0, 0, record.Width(), record.Height()});
}

MinMaxInfo WindowCore::QueryMinMax(HWND hwnd) {
  WinRect work;
  // When the display reports no work area, a fixed 1280x720 area at the origin is used.
  if (!display_->WorkArea(&work)) work = {0, 0, 1280, 720};
  MinMaxInfo info;
  // For example, a work area (0,30,1920,1080) gives maxSize 1920x1050 at (0,30). The
  // WM_GETMINMAXINFO handler may rewrite any field through the pointer before the info is
  // returned.
  info.maxSize = {work.right - work.left, work.bottom - work.top};
  info.maxPosition = {work.left, work.top};
  info.minTrackSize = {1, 1};
  info.maxTrackSize = {kMaxTrack, kMaxTrack};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

WPARAM WindowCore::SizeKind(const WindowRecord& record) const {
  // When both flags are set, minimised wins.
  return record.minimized ? SIZE_MINIMIZED : record.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void WindowCore::SendSizeMove(const std::shared_ptr<WindowRecord>& record, bool size, bool move) {
  HWND hwnd = record->handle;
  if (size && !record->dead) {
    // The flag records that the first WM_SIZE went out, so ShowInternal does not resend it on
    // later shows.
    record->sizeMoveSent = true;
    // A minimised window reports a zero extent even though its rect is unchanged.
    LPARAM extent = record->minimized ? 0 : MakeLParam(record->Width(), record->Height());
    SendMessage(hwnd, WM_SIZE, SizeKind(*record), extent);
  }
  // `dead` is checked again because the WM_SIZE handler may have destroyed the window.
  if (move && !record->dead) SendMessage(hwnd, WM_MOVE, 0, MakeLParam(record->rect.left, record->rect.top));
}

void WindowCore::ShowInternal(const std::shared_ptr<WindowRecord>& record, bool activate) {
  HWND hwnd = record->handle;
  // An already visible window skips the show steps and goes straight to activation.
  if (!record->IsVisibleFlag()) {
    SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
    // WM_SHOWWINDOW is sent before WS_VISIBLE is set. A handler that destroys the window ends the
    // method here.
    if (record->dead) return;
    record->style |= WS_VISIBLE;
    // Child windows are not in the top-level stacking table.
    if (!record->IsChild()) table_.Raise(hwnd);
    display_->ShowNative(*record, true, activate);
    InvalidateRect(hwnd, nullptr, true);
    if (!record->sizeMoveSent) SendSizeMove(record, true, true);
  }
  // Activation applies to visible top-level windows too, but never to children or WS_EX_NOACTIVATE
  // windows.
  if (activate && !record->dead && !record->IsChild() && !(record->exStyle & WS_EX_NOACTIVATE))
    Activate(hwnd, WA_ACTIVE);
}

void WindowCore::HideInternal(const std::shared_ptr<WindowRecord>& record) {
  HWND hwnd = record->handle;
  // Hiding a hidden window sends nothing.
  if (!record->IsVisibleFlag()) return;
  SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
  if (record->dead) return;
  record->style &= ~WS_VISIBLE;
  display_->ShowNative(*record, false, false);
  // A hidden window gives up capture held inside it. If it was active, the activation passes on;
  // otherwise focus inside it returns to the active window.
  if (capture_ && IsInside(capture_, hwnd)) ReleaseCapture();
  if (active_ == hwnd) {
    ActivateAfterLoss(hwnd);
  } else if (focus_ && IsInside(focus_, hwnd)) {
    SetFocusInternal(active_);
  }
}

bool WindowCore::ShowWindow(HWND hwnd, int cmdShow) {
  if (!IsUiThread()) return false;
  auto record = FindLive(hwnd);
  if (!record) return false;
  bool wasVisible = record->IsVisibleFlag();
  switch (cmdShow) {
    case SW_HIDE:
      HideInternal(record);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (!record->minimized) {
        // A maximised window keeps its earlier restoreRect, since its current rect is the
        // maximised one.
        if (!record->maximized) record->restoreRect = record->rect;
        record->minimized = true;
        record->style |= WS_MINIMIZE;
        ShowInternal(record, false);
        if (record->dead) break;
        display_->MinimizeNative(*record, true);
        SendSizeMove(record, true, false);
        // Minimising the active window passes the activation on, as hiding does.
        if (active_ == hwnd) ActivateAfterLoss(hwnd);
      }
      break;
    case SW_MAXIMIZE: {
      MinMaxInfo info = QueryMinMax(hwnd);
      if (record->dead) break;
      // Coming from minimised, restoreRect is left alone; from normal, the current rect is saved;
      // an already maximised window keeps what it has.
      if (record->minimized) {
        record->minimized = false;
        record->style &= ~WS_MINIMIZE;
        display_->MinimizeNative(*record, false);
      } else if (!record->maximized) {
        record->restoreRect = record->rect;
      }
      record->maximized = true;
      record->style |= WS_MAXIMIZE;
      // For example, maxPosition (0,30) with maxSize 1920x1050 gives (0,30,1920,1080).
      WinRect area{info.maxPosition.x, info.maxPosition.y, info.maxPosition.x + info.maxSize.x,
                   info.maxPosition.y + info.maxSize.y};
      SetRect(*record, area);
      display_->MaximizeNative(*record, true);
      ShowInternal(record, true);
      // Sent even for a window that was already visible, so WM_SIZE reports SIZE_MAXIMIZED.
      SendSizeMove(record, true, true);
      InvalidateRect(hwnd, nullptr, true);
      break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE: {
      // `sized` is true only when leaving the minimised or maximised state.
      bool sized = false;
      if (record->minimized) {
        record->minimized = false;
        record->style &= ~WS_MINIMIZE;
        display_->MinimizeNative(*record, false);
        sized = true;
      } else if (record->maximized) {
        record->maximized = false;
        record->style &= ~WS_MAXIMIZE;
        SetRect(*record, record->restoreRect);
        display_->MaximizeNative(*record, false);
        sized = true;
      }
      ShowInternal(record, cmdShow != SW_SHOWNOACTIVATE);
      if (sized) {
        SendSizeMove(record, true, true);
        InvalidateRect(hwnd, nullptr, true);
      }
      break;
    }
    case SW_SHOWNA:
      ShowInternal(record, false);
      break;
    case SW_SHOW:
    // Unknown commands act as SW_SHOW.
    default:
      ShowInternal(record, true);
      break;
  }
  return wasVisible;
}

bool WindowCore::IsWindowVisible(HWND hwnd) const {
  auto record = FindLive(hwnd);
  if (!record) return false;
  // Minimised windows still count as visible here.
  for (; record; record = FindLive(record->parent)) {
    if (!record->IsVisibleFlag()) return false;
  }
  return true;
}

bool WindowCore::IsIconic(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record && record->minimized;
}

bool WindowCore::IsZoomed(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record && record->maximized;
}

bool WindowCore::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!IsUiThread()) return false;
  auto record = FindLive(hwnd);
  if (!record) return false;
  WindowPos pos{hwnd, insertAfter, x, y, cx, cy, flags};
  // The current values are filled in, so WM_WINDOWPOSCHANGING handlers see and can edit the
  // effective rectangle.
  if (flags & SWP_NOMOVE) {
    pos.x = record->rect.left;
    pos.y = record->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = record->Width();
    pos.cy = record->Height();
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (record->dead) return false;
  // Negative sizes clamp to zero: cx -5 gives right == left.
  WinRect rect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
  // Compared against the old rect before SetRect; the results choose whether WM_MOVE and WM_SIZE
  // go out.
  bool moved = rect.left != record->rect.left || rect.top != record->rect.top;
  bool sized = rect.right - rect.left != record->Width() || rect.bottom - rect.top != record->Height();
  SetRect(*record, rect);
  // The handler's possibly edited flags and insertAfter decide the z-order. Children are never
  // reordered.
  if (!(pos.flags & SWP_NOZORDER) && !record->IsChild()) {
    if (pos.insertAfter == HWND_TOPMOST) record->exStyle |= WS_EX_TOPMOST;
    if (pos.insertAfter == HWND_NOTOPMOST) record->exStyle &= ~WS_EX_TOPMOST;
    if (pos.insertAfter == HWND_TOP || pos.insertAfter == HWND_TOPMOST || pos.insertAfter == HWND_NOTOPMOST) {
      table_.Raise(hwnd);
    } else {
      table_.PlaceBelow(hwnd, pos.insertAfter);
    }
    display_->RaiseNative(*record);
  }
  if (moved || sized) display_->MoveNative(*record);
  if (pos.flags & SWP_SHOWWINDOW) ShowInternal(record, !(pos.flags & SWP_NOACTIVATE));
  if (pos.flags & SWP_HIDEWINDOW) HideInternal(record);
  if (record->dead) return false;
  // WM_WINDOWPOSCHANGED precedes WM_SIZE and WM_MOVE.
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  SendSizeMove(record, sized, moved);
  if (sized) InvalidateRect(hwnd, nullptr, true);
  // Activate returns at once for a window that is already active.
  if (!(pos.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && !record->dead && !record->IsChild() &&
      record->IsVisibleFlag() && !(record->exStyle & WS_EX_NOACTIVATE))
    Activate(hwnd, WA_ACTIVE);
  return true;
}

bool WindowCore::MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint) {
  // Keeps the z-order and activation, and fails whenever SetWindowPos does.
  if (!SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE)) return false;
  if (repaint) InvalidateRect(hwnd, nullptr, true);
  return true;
}

WinPoint WindowCore::ClientOrigin(const WindowRecord& record) const {
  WinPoint origin{record.rect.left, record.rect.top};
  // A child's rect is relative to its parent's client area, which here starts at the parent's rect
  // corner. For example, a parent at (100,50) with a child at (10,20) gives (110,70). A parent
  // that is not live stops the sum.
  if (record.parent) {
    if (auto parent = FindLive(record.parent)) {
      WinPoint parentOrigin = ClientOrigin(*parent);
      origin.x += parentOrigin.x;
      origin.y += parentOrigin.y;
    }
  }
  return origin;
}

bool WindowCore::GetWindowRect(HWND hwnd, WinRect* rect) const {
  auto record = FindLive(hwnd);
  if (!record || !rect) return false;
  WinPoint origin = ClientOrigin(*record);
  *rect = {origin.x, origin.y, origin.x + record->Width(), origin.y + record->Height()};
  return true;
}

bool WindowCore::GetClientRect(HWND hwnd, WinRect* rect) const {
  auto record = FindLive(hwnd);
  if (!record || !rect) return false;
  *rect = {0, 0, record->Width(), record->Height()};
  return true;
}

bool WindowCore::ClientToScreen(HWND hwnd, WinPoint* point) const {
  auto record = FindLive(hwnd);
  if (!record || !point) return false;
  WinPoint origin = ClientOrigin(*record);
  point->x += origin.x;
  point->y += origin.y;
  return true;
}

bool WindowCore::ScreenToClient(HWND hwnd, WinPoint* point) const {
  auto record = FindLive(hwnd);
  if (!record || !point) return false;
  WinPoint origin = ClientOrigin(*record);
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

// The handle is ignored, and the display's single work area is returned.
bool WindowCore::GetWorkArea(HWND, WinRect* rect) const {
  return rect && display_->WorkArea(rect);
}

int WindowCore::ScreenDpi() const {
  return display_->ScreenDpi();
}

void WindowCore::GetScreenSize(int* width, int* height) const {
  display_->ScreenSize(width, height);
}

bool WindowCore::HasCompositor() const {
  return display_->HasCompositor();
}

HWND WindowCore::WindowFromPoint(WinPoint screen) const {
  for (HWND top : table_.TopLevels()) {
    auto record = FindLive(top);
    if (!record || !record->IsVisibleFlag() || record->minimized) continue;
    // A top-level rect is already in screen coordinates.
    if (!RectContains(record->rect, screen.x, screen.y)) continue;
    // Descend into the topmost visible, enabled child holding the point.
    for (bool descended = true; descended && record->IsEnabledFlag();) {
      descended = false;
      WinPoint origin = ClientOrigin(*record);
      for (HWND childHandle : record->children) {
        auto child = FindLive(childHandle);
        if (child && child->IsVisibleFlag() && child->IsEnabledFlag() &&
            RectContains(child->rect, screen.x - origin.x, screen.y - origin.y)) {
          record = child;
          descended = true;
          break;
        }
      }
    }
    // The first top-level window that holds the point is returned. Hidden and minimised windows
    // are skipped, and nullptr means no window holds it.
    return record->handle;
  }
  return nullptr;
}

}  // namespace Platform
