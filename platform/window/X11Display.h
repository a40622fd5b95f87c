#pragma once

// The real display: one X window per top-level window (WS_CHILD windows are
// X child windows), input from X events, pixels with XPutImage.
//
// - Borderless windows through _MOTIF_WM_HINTS; owned windows carry
//   WM_TRANSIENT_FOR; WM_DELETE_WINDOW becomes WM_CLOSE.
// - Only windows created as popups (WindowKind) are override-redirect. The
//   window manager never activates those, so their activation is ours: a
//   shown popup is the active window and holds a pointer grab, so a press
//   outside it (or the owner losing the X focus) takes the activation away.
//   A refused grab is tried again for a while (GrabRetry). A popup that
//   never activates (a bubble) takes no grab; a focus popup also holds the X
//   focus while shown and hands it back to its owner. Every other window is
//   managed and never grabs, so other programs stay usable beside it.
// - Maximise through _NET_WM_STATE, minimise through XIconifyWindow,
//   activation through _NET_ACTIVE_WINDOW, caption drags through
//   _NET_WM_MOVERESIZE; each falls back to doing it ourselves when no window
//   manager offers it (the test server runs none, and nothing waits for one).
// - Layered windows use a 32-bit ARGB visual when a compositing manager runs.
// - A window with a present scale above 1 is that many times larger on the
//   screen: positions stay in screen pixels, sizes, pixels and pointer
//   offsets inside it are scaled.
//
// The loop and the X event handlers are in X11DisplayEvents.cpp.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Protocol constants we never use, whose names the window system's API uses.
#undef CursorShape
#undef DestroyAll

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/window/DisplayBackend.h"
#include "platform/window/GrabRetry.h"
#include "platform/window/X11Atoms.h"

namespace Platform {

class WindowCore;
class X11Tooltip;

class X11Display final : public DisplayBackend {
 public:
  // Opens $DISPLAY; nullptr without one.
  static std::unique_ptr<X11Display> Open(WindowCore&);
  ~X11Display() override;

  std::uint32_t Now() const override;
  bool CreateNative(WindowRecord&) override;
  void DestroyNative(WindowRecord&) override;
  void ShowNative(WindowRecord&, bool visible, bool activate) override;
  void MoveNative(WindowRecord&) override;
  void StyleChanged(WindowRecord&) override;
  void TitleChanged(WindowRecord&) override;
  void MinimizeNative(WindowRecord&, bool minimized) override;
  void MaximizeNative(WindowRecord&, bool maximized) override;
  void RaiseNative(WindowRecord&) override;
  void ActivationChanged(WindowRecord* active) override;
  void CaptureChanged(WindowRecord* capture) override;
  bool BeginSystemMove(WindowRecord&, WinPoint screen) override;
  WinPoint CursorPos() override;
  bool Present(WindowRecord&, const PixelBlock&, const WinRect& dest) override;
  void SetCursor(WindowRecord&, CursorShape) override;
  bool SetIcon(WindowRecord&, const std::vector<IconImage>&) override;
  void ShowTooltip(WindowRecord* owner, const std::u16string& text, const WinRect& anchor) override;
  void HideTooltip() override;
  bool IsTooltipShown() const override;
  bool PublishWindowName(WindowRecord&, const char* name) override;
  bool RaiseNamedWindow(const char* name) override;
  bool WorkArea(WinRect*) const override;
  int ScreenDpi() const override { return dpi_; }
  void ScreenSize(int* width, int* height) const override {
    *width = DisplayWidth(display_, screen_);
    *height = DisplayHeight(display_, screen_);
  }
  bool HasCompositor() const override;
  void Wait(int wakeFd, int timeoutMs) override;
  void Poll() override;
  void SetDisplayLostHandler(std::function<void()>) override {}  // the core keeps the handler

 private:
  struct Native {
    Window window = 0;
    int depth = 0;
    Visual* visual = nullptr;
    bool popup = false;
    bool takesFocus = false;
    XIC ic = nullptr;
  };

  X11Display(WindowCore&, Display*);
  void Handle(XEvent&);
  void HandleButton(const XButtonEvent&, bool press);
  void HandleMotion(const XMotionEvent&);
  void HandleKey(XKeyEvent&, bool press);
  void HandleFocusIn(const XFocusChangeEvent&);
  void CheckFocusLoss();
  void HandleConfigure(const XConfigureEvent&);
  void HandleWmState(HWND, Window);
  HWND HwndOf(Window) const;
  Native* NativeOf(HWND);
  int ScaleOf(HWND) const;
  // Root coordinates of a pointer event to our screen coordinates, and the
  // window of ours under it when X told us (else hit testing decides).
  WinPoint Logical(Window eventWindow, int rootX, int rootY, HWND* under) const;
  void ApplyDecorations(const WindowRecord&, Window);
  bool WindowManagerRunning() const;
  bool Supports(Atom) const;
  // Shows (restoring a minimised window) and activates one of our windows.
  bool RaiseOwnWindow(HWND hwnd);
  void SendToRoot(Window about, Atom type, long a, long b, long c, long d, long e);
  void GrabForPopup();
  void TakeFocus(Native&);
  bool HoldsFocus(Window) const;
  // Moves the X focus from a focus popup that is going away to its owner
  // (else to the window that had it before).
  void ReturnFocus(const WindowRecord&, Native&);
  void Ungrab();
  GC GcFor(int depth, Drawable);
  bool ReadCardinals(Window, Atom, std::vector<long>*) const;

  WindowCore& core_;
  Display* display_;
  int screen_;
  Window root_;
  X11Atoms atoms_;
  int dpi_ = 96;
  XVisualInfo argb_{};
  bool haveArgb_ = false;
  Colormap argbColormap_ = 0;
  std::map<int, GC> gcs_;
  std::unordered_map<HWND, Native> natives_;
  std::unordered_map<Window, HWND> byWindow_;
  std::map<int, Cursor> cursors_;
  std::unique_ptr<X11Tooltip> tooltip_;
  XIM im_ = nullptr;
  Window focused_ = 0;  // our top-level X window believed to hold the X focus
  bool focusOutPending_ = false;
  HWND grabbedBy_ = nullptr;  // the popup or capture window holding our pointer grab
  GrabRetry grabRetry_;
  Window focusReturn_ = 0;  // had the X focus when a focus popup took it
  bool moving_ = false;     // a caption drag we follow ourselves holds the grab
  // The pointer as the last pointer event reported it (our screen
  // coordinates), and whether it is inside one of our windows, where every
  // move is reported; outside them, without a grab, no move is.
  WinPoint pointer_;
  bool pointerInside_ = false;
  mutable bool wmKnown_ = false;
  mutable bool wmRunning_ = false;
  mutable std::vector<long> wmSupported_;
};

}  // namespace Platform
