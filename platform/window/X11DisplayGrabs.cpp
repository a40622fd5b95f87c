// X11Display: the pointer grabs of captures, popups and window moves, the
// pointer position, and the focus a popup takes and gives back.
#include "platform/window/WindowCore.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/X11Display.h"

namespace Platform {

namespace {

// The same pointer events the windows select.
constexpr long kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr long kNetWmMoveresizeMove = 8;
constexpr long kSourceApplication = 1;

}  // namespace

// --- pointer grabs ---------------------------------------------------------

void X11Display::GrabForPopup() {
  if (moving_ || (core_.GetCapture() && NativeOf(core_.TopLevelOf(core_.GetCapture())))) {
    // A drag or a capture holds the pointer now; its end asks again.
    grabRetry_.Stop();
    return;
  }
  // The topmost shown popup holds the grab, so a press anywhere else reaches
  // us. A popup that never takes the activation (a bubble) has nothing for
  // such a press to end, so it leaves the pointer to other programs.
  for (HWND top : core_.TopLevelWindows()) {
    Native* native = NativeOf(top);
    if (!native || !native->popup || !core_.IsWindowVisible(top) || (core_.GetExStyle(top) & WS_EX_NOACTIVATE))
      continue;
    if (grabbedBy_ != top) {
      if (XGrabPointer(display_, native->window, True, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                       CurrentTime) != GrabSuccess) {
        // Another client still holds the pointer; the loop tries again
        // (Poll) until the retry span is over.
        grabRetry_.Refused(Now());
        return;
      }
      grabbedBy_ = top;
    }
    break;
  }
  grabRetry_.Stop();
}

// --- pointer position ------------------------------------------------------

WinPoint X11Display::CursorPos() {
  // Inside our windows or under our grab every move arrives as an event;
  // otherwise the last report may be old, so the server is asked.
  if (pointerInside_ || grabbedBy_ || moving_) return pointer_;
  Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  // False: the pointer is on another screen; the last report is all we know.
  if (XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &buttons)) {
    HWND under = nullptr;
    pointer_ = Logical(None, rootX, rootY, &under);
  }
  return pointer_;
}

bool X11Display::HoldsFocus(Window window) const {
  // Asked of the server: focus events still queued may make focused_ stale.
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus == window;
}

void X11Display::TakeFocus(Native& native) {
  if (focused_ != native.window) focusReturn_ = focused_;
  XSetInputFocus(display_, native.window, RevertToParent, CurrentTime);
  focused_ = native.window;
}

void X11Display::ReturnFocus(const WindowRecord& record, Native& native) {
  Window target = 0;
  if (Native* owner = NativeOf(record.owner);
      owner && core_.IsWindowVisible(record.owner) && !core_.IsIconic(record.owner))
    target = owner->window;
  if (!target && focusReturn_ != native.window) {
    HWND previous = HwndOf(focusReturn_);
    if (previous && core_.IsWindowVisible(previous) && !core_.IsIconic(previous)) target = focusReturn_;
  }
  focusReturn_ = 0;
  // Without a window to take it the focus reverts to the root when the popup goes.
  if (!target) return;
  XSetInputFocus(display_, target, RevertToParent, CurrentTime);
  focused_ = target;
}

void X11Display::Ungrab() {
  XUngrabPointer(display_, CurrentTime);
  grabbedBy_ = nullptr;
}

void X11Display::CaptureChanged(WindowRecord* capture) {
  if (moving_) return;
  if (capture) {
    Native* native = NativeOf(core_.TopLevelOf(capture->handle));
    if (native && XGrabPointer(display_, native->window, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None,
                               None, CurrentTime) == GrabSuccess)
      grabbedBy_ = capture->handle;
    return;
  }
  if (grabbedBy_ && !NativeOf(grabbedBy_)->popup) Ungrab();
  GrabForPopup();
}

bool X11Display::BeginSystemMove(WindowRecord& record, WinPoint screen) {
  Native* native = NativeOf(record.handle);
  if (!native) return false;
  if (!native->popup && Supports(atoms_.netWmMoveresize)) {
    // The window manager needs the pointer free to take its own grab.
    Ungrab();
    SendToRoot(native->window, atoms_.netWmMoveresize, screen.x, screen.y, kNetWmMoveresizeMove, Button1,
               kSourceApplication);
    XFlush(display_);
    return true;
  }
  // We follow the pointer ourselves; the grab keeps its moves coming even
  // when it runs ahead of the window.
  if (XGrabPointer(display_, native->window, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                   CurrentTime) == GrabSuccess) {
    grabbedBy_ = record.handle;
    moving_ = true;
  }
  return false;
}

}  // namespace Platform
