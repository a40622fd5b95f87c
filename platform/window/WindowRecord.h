#pragma once

// Everything the window system keeps about one window. Records are shared
// (std::shared_ptr) so that code holding one across a window procedure call
// never touches freed memory when the procedure destroys the window; `dead`
// then tells it to stop.
//
// Only the UI thread reads or writes the fields, except `dead` (atomic) and
// the invalid area, which other threads extend through InvalidateRect under
// `paintLock`.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/WinTypes.h"

namespace Platform {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WindowProc proc = nullptr;
};

struct WindowRecord {
  HWND handle = nullptr;
  WindowClass windowClass;
  UINT style = 0;
  UINT exStyle = 0;
  WindowKind kind = WindowKind::Managed;
  std::u16string title;
  HWND parent = nullptr;       // WS_CHILD windows only
  HWND owner = nullptr;        // top-level windows only
  std::vector<HWND> children;  // topmost first
  WinRect rect;                // top-level: screen; child: parent's client coordinates
  WinRect restoreRect;         // the normal rectangle while minimised or maximised
  bool minimized = false;
  bool maximized = false;
  bool sizeMoveSent = false;  // WM_SIZE/WM_MOVE went out once (first show)
  bool destroying = false;
  std::atomic<bool> dead{false};
  void* userData = nullptr;
  std::map<std::string, void*> props;
  int presentScale = 1;

  // Mouse tracking requested through TrackMouseEvent.
  bool trackHover = false;
  bool trackLeave = false;
  UINT hoverMs = 400;

  // Painting.
  mutable std::mutex paintLock;
  WinRect invalid;  // bounding box; empty when valid
  bool eraseRequested = false;
  bool insidePaint = false;  // a WM_PAINT for it is being handled
  bool beganPaint = false;   // BeginPaint ran during that WM_PAINT

  std::uintptr_t native = 0;  // the display's own handle (X window), 0 headless

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsVisibleFlag() const { return (style & WS_VISIBLE) != 0; }
  bool IsEnabledFlag() const { return (style & WS_DISABLED) == 0; }
  // Only the creation's kind makes a popup, never the style: a dialog made
  // with popup or tool-window styles is still an ordinary managed window.
  bool IsPopup() const { return !IsChild() && kind != WindowKind::Managed; }
  bool TakesFocus() const { return !IsChild() && kind == WindowKind::FocusPopup; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
};

}  // namespace Platform
