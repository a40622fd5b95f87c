/*
 * Implements activation, keyboard focus, the enabled state, mouse capture and a few pointer
 * queries for the window core. The active window, focus window and capture window are single
 * handles (active_, focus_, capture_) that all these methods share. Each method updates the handle
 * before sending any message, so a handler that calls back in sees the new state. Because handlers
 * can re-enter and change the state, later steps check it again before going on. Activate is the
 * central path: SetActiveWindow, SetForegroundWindow, SetFocus, ActivateFromClick and
 * ActivateAfterLoss all reach it, and it moves focus through SetFocusInternal.
 */
#include "platform/window/InputRouter.h"
#include "platform/window/WindowCore.h"

namespace Platform {

// --- activation, focus, enabling, capture --------------------------------

bool WindowCore::AcceptsInput(HWND hwnd) const {
  auto record = FindLive(hwnd);
  if (!record) return false;
  // Walks up the parent chain, so a window accepts input only when neither it nor any live
  // ancestor has WS_DISABLED.
  for (; record; record = FindLive(record->parent)) {
    if (!record->IsEnabledFlag()) return false;
  }
  return true;
}

bool WindowCore::EnableWindow(HWND hwnd, bool enable) {
  auto record = FindLive(hwnd);
  // A dead handle or a call from another thread returns false, which also reads as "was not
  // disabled".
  if (!record || !IsUiThread()) return false;
  bool wasDisabled = !record->IsEnabledFlag();
  // When nothing changes, for example enabling an enabled window (false == !true), the method
  // returns at once and sends no WM_ENABLE.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    record->style &= ~WS_DISABLED;
  } else {
    record->style |= WS_DISABLED;
    // Capture held by the window or a descendant is released. Focus inside it is cleared unless
    // the focus is the active window itself.
    if (capture_ && IsInside(capture_, hwnd)) ReleaseCapture();
    if (focus_ && IsInside(focus_, hwnd) && focus_ != active_) SetFocusInternal(nullptr);
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;  // classic result: whether it was disabled before
}

bool WindowCore::IsWindowEnabled(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record && record->IsEnabledFlag();
}

void WindowCore::Activate(HWND newActive, WPARAM how) {
  HWND old = active_;
  if (newActive == old) return;
  // active_ changes before any message, so a nested Activate from a handler compares against the
  // new window.
  active_ = newActive;
  if (FindLive(old)) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(newActive));
  }
  if (active_ != newActive) return;  // a handler moved the activation on
  auto record = FindLive(newActive);
  if (record) {
    // The new window is raised first, then each visible window it owns is raised after it, so
    // owned windows end above it.
    table_.Raise(newActive);
    // Owned windows stay above their owner.
    for (HWND other : table_.TopLevels()) {
      auto owned = FindLive(other);
      if (owned && owned->owner == newActive && owned->IsVisibleFlag()) table_.Raise(other);
    }
    SendMessage(newActive, WM_NCACTIVATE, 1, 0);
    // `how` is WA_ACTIVE or WA_CLICKACTIVE from the callers, and lParam carries the previous
    // active window.
    SendMessage(newActive, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(old));
  }
  if (active_ != newActive) return;
  display_->ActivationChanged(FindLive(newActive).get());
  // Focus follows activation. With nothing active, focus is cleared. Otherwise focus moves to the
  // new top-level window unless it already lies inside it, so a focused child keeps its focus.
  if (!newActive) {
    SetFocusInternal(nullptr);
  } else if (!focus_ || !IsInside(focus_, newActive)) {
    SetFocusInternal(newActive);
  }
}

// The active window is going away (hidden, minimised, destroyed): its owner
// takes the activation when it is shown and enabled, else nothing does.
void WindowCore::ActivateAfterLoss(HWND leaving) {
  auto record = FindLive(leaving);
  HWND owner = record ? record->owner : nullptr;
  auto ownerRecord = FindLive(owner);
  // The owner takes the activation only when it is visible, not minimised and not being destroyed.
  // Otherwise Activate(nullptr) also clears focus.
  if (ownerRecord && ownerRecord->IsVisibleFlag() && !ownerRecord->minimized && !ownerRecord->destroying) {
    Activate(owner, WA_ACTIVE);
  } else {
    Activate(nullptr, WA_INACTIVE);
  }
}

HWND WindowCore::SetActiveWindow(HWND hwnd) {
  if (!IsUiThread()) return nullptr;
  HWND old = active_;
  // Activation always targets the top-level window holding hwnd. A non-null handle without a
  // top-level window fails, and nullptr deactivates.
  HWND top = TopLevelOf(hwnd);
  if (hwnd && !top) return nullptr;
  Activate(top, WA_ACTIVE);
  return old;
}

HWND WindowCore::GetActiveWindow() const {
  return active_;
}

bool WindowCore::SetForegroundWindow(HWND hwnd) {
  auto record = FindLive(TopLevelOf(hwnd));
  if (!record || !IsUiThread()) return false;
  if (record->minimized) ShowWindow(record->handle, SW_RESTORE);
  if (!record->IsVisibleFlag()) ShowInternal(record, false);
  // The restore or show runs window procedures that may destroy the window; `dead` stops the
  // method before it raises anything.
  if (record->dead) return false;
  table_.Raise(record->handle);
  display_->RaiseNative(*record);
  Activate(record->handle, WA_ACTIVE);
  return true;
}

HWND WindowCore::SetFocusInternal(HWND hwnd) {
  HWND old = focus_;
  if (hwnd == old) return old;
  focus_ = hwnd;
  if (FindLive(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // WM_SETFOCUS goes out only if no WM_KILLFOCUS handler moved focus elsewhere; its wParam is the
  // old focus.
  if (focus_ == hwnd && FindLive(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WindowCore::SetFocus(HWND hwnd) {
  if (!IsUiThread()) return nullptr;
  // A dead non-null handle fails, while nullptr is allowed and clears focus.
  if (hwnd && !FindLive(hwnd)) return nullptr;
  // `old` is read before Activate, so the caller gets the focus as it was, not the top-level
  // window that Activate focuses on the way.
  HWND old = focus_;
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (active_ != top) Activate(top, WA_ACTIVE);
  }
  SetFocusInternal(hwnd);
  return old;
}

HWND WindowCore::GetFocus() const {
  return focus_;
}

HWND WindowCore::SetCapture(HWND hwnd) {
  if (!IsUiThread() || !FindLive(hwnd)) return nullptr;
  HWND old = capture_;
  if (old == hwnd) return old;
  capture_ = hwnd;
  // The display hears of the change before the losing window gets WM_CAPTURECHANGED, whose lParam
  // names the new capture window.
  display_->CaptureChanged(FindLive(hwnd).get());
  if (FindLive(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

bool WindowCore::ReleaseCapture() {
  if (!IsUiThread()) return false;
  HWND old = capture_;
  // Having no capture counts as success, and nothing is sent.
  if (!old) return true;
  capture_ = nullptr;
  display_->CaptureChanged(nullptr);
  if (FindLive(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND WindowCore::GetCapture() const {
  return capture_;
}

void WindowCore::SetCursor(HWND hwnd, CursorShape shape) {
  if (auto record = FindLive(hwnd)) display_->SetCursor(*record, shape);
}

bool WindowCore::TrackMouseEvent(HWND hwnd, UINT flags, UINT hoverMs) {
  return IsUiThread() && input_->Track(hwnd, flags, hoverMs, pump_.Ready());
}

std::int16_t WindowCore::GetKeyState(UINT virtualKey) const {
  return input_->Keys().Get(virtualKey);
}

bool WindowCore::GetCursorPos(WinPoint* point) {
  if (!point || !IsUiThread()) return false;
  *point = display_->CursorPos();
  return true;
}

void WindowCore::ActivateFromClick(HWND topLevel) {
  if (topLevel == active_) return;
  // A click outside every window (nullptr) deactivates with WA_INACTIVE.
  Activate(topLevel, topLevel ? WA_CLICKACTIVE : WA_INACTIVE);
}

void WindowCore::BeginMoveByPointer(HWND topLevel, WinPoint screen) {
  auto record = FindLive(topLevel);
  if (!record || record->maximized) return;
  // The display's own move is preferred. When the display accepts it, the router only learns it
  // was handed over; otherwise the router drives the move from `screen`.
  if (display_->BeginSystemMove(*record, screen)) {
    input_->MoveHandedOver();
  } else {
    input_->BeginMove(topLevel, screen);
  }
}

}  // namespace Platform
