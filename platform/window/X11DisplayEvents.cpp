/*
 * Runs the event side of the X display. Wait blocks until the X connection or the wake descriptor
 * is readable. Poll drains Xlib's queue through Handle, which hands each event to a handler that
 * turns it into WindowCore input or desktop notices. Pointer events go through Logical, which
 * undoes a window's present scale. A FocusOut only sets focusOutPending_, and Poll checks the real
 * focus after the whole batch, so a FocusIn later in the same batch cancels the loss; Poll also
 * serves a due grab retry.
 */
#include <poll.h>

#include <algorithm>
#include <string>

#include "platform/Utf8Codec.h"
#include "platform/window/KeysymTable.h"
#include "platform/window/WindowCore.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/X11Display.h"
#include "platform/window/X11Tooltip.h"

namespace Platform {

// --- the loop ----------------------------------------------------------------

void X11Display::Wait(int wakeFd, int timeoutMs) {
  XFlush(display_);
  // Events Xlib has already read from the socket wait in its own queue and would never wake poll,
  // so any pending event returns at once.
  if (XPending(display_)) return;
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeFd, POLLIN, 0}};
  // EINTR just returns early: the loop looks again.
  poll(fds, 2, grabRetry_.Timeout(Now(), timeoutMs));
}

void X11Display::Poll() {
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    if (XFilterEvent(&event, None)) continue;  // taken by the input method
    Handle(event);
  }
  // Checked only after the batch: a FocusIn to another of our windows in the same batch clears the
  // flag, so focus moving between our windows never deactivates them.
  if (focusOutPending_) CheckFocusLoss();
  // A popup grab that another client refused is tried again here; Wait bounds its poll with
  // grabRetry_.Timeout so the loop comes back for it.
  if (grabRetry_.Due(Now())) GrabForPopup();
}

// --- events ------------------------------------------------------------------

WinPoint X11Display::Logical(Window eventWindow, int rootX, int rootY, HWND* under) const {
  *under = nullptr;
  // The scale comes from the capture window's top-level when there is a capture, else from the
  // event window's. A window with scale s covers s screen pixels per pixel, counted from its
  // top-left: with scale 2, rect.left 100 and rootX 300, x is 100 + 200/2 = 200.
  HWND hwnd = HwndOf(eventWindow);
  HWND top = hwnd ? core_.TopLevelOf(hwnd) : nullptr;
  if (HWND capture = core_.GetCapture()) top = core_.TopLevelOf(capture);
  WinPoint point{rootX, rootY};
  auto record = core_.FindLive(top);
  int scale = record ? std::max(1, record->presentScale) : 1;
  if (scale > 1) {
    point.x = record->rect.left + (rootX - record->rect.left) / scale;
    point.y = record->rect.top + (rootY - record->rect.top) / scale;
  }
  // under is set only when the point lies inside the event window's own rectangle; under a grab,
  // events can arrive for points outside it.
  WinRect rect;
  if (hwnd && core_.GetWindowRect(hwnd, &rect) && point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
      point.y < rect.bottom)
    *under = hwnd;
  return point;
}

void X11Display::Handle(XEvent& event) {
  // Every event on the tooltip's own window stops here, because HandleEvent returns true for all
  // of them.
  if (tooltip_->HandleEvent(event)) return;
  switch (event.type) {
    case MotionNotify:
      HandleMotion(event.xmotion);
      return;
    case ButtonPress:
    case ButtonRelease:
      HandleButton(event.xbutton, event.type == ButtonPress);
      return;
    case KeyPress:
    case KeyRelease:
      HandleKey(event.xkey, event.type == KeyPress);
      return;
    case EnterNotify:
      // Into one of our windows, also from another of ours (the leave came first).
      if (HwndOf(event.xcrossing.window)) {
        HWND under = nullptr;
        pointer_ = Logical(event.xcrossing.window, event.xcrossing.x_root, event.xcrossing.y_root, &under);
        pointerInside_ = true;
      }
      return;
    case LeaveNotify:
      // NotifyInferior means the pointer went into a child of this window, so it is still inside
      // ours.
      if (event.xcrossing.detail != NotifyInferior && HwndOf(event.xcrossing.window)) pointerInside_ = false;
      // Out of our windows (moves inside them come as motion): ends hover and leave tracking.
      if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior &&
          HwndOf(event.xcrossing.window))
        core_.InputMouseMove({event.xcrossing.x_root, event.xcrossing.y_root}, nullptr, true);
      return;
    case FocusIn:
      HandleFocusIn(event.xfocus);
      return;
    case FocusOut:
      // Focus changes from grabs and ungrabs, and moves into a child or under the pointer, are not
      // real losses. The real check waits for Poll.
      if (event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab &&
          event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer)
        focusOutPending_ = true;
      return;
    case Expose: {
      HWND hwnd = HwndOf(event.xexpose.window);
      if (!hwnd) return;
      int scale = ScaleOf(hwnd);
      // Expose areas are in screen pixels. Left and top round down and right and bottom round up,
      // so the whole exposed area is repainted: with x 3, width 4 and scale 2, left is 1 and right
      // is (3+4+1)/2 = 4.
      WinRect area{event.xexpose.x / scale, event.xexpose.y / scale,
                   (event.xexpose.x + event.xexpose.width + scale - 1) / scale,
                   (event.xexpose.y + event.xexpose.height + scale - 1) / scale};
      core_.InvalidateRect(hwnd, &area, false);
      return;
    }
    case ConfigureNotify:
      HandleConfigure(event.xconfigure);
      return;
    case PropertyNotify:
      // A change to these root properties means a window manager started or stopped. The cached
      // answer is dropped so it is asked again.
      if (event.xproperty.window == root_ &&
          (event.xproperty.atom == atoms_.netSupported || event.xproperty.atom == atoms_.netSupportingWmCheck))
        wmKnown_ = false;
      if (event.xproperty.atom == atoms_.wmState) {
        if (HWND hwnd = HwndOf(event.xproperty.window)) HandleWmState(hwnd, event.xproperty.window);
      }
      return;
    case ClientMessage:
      if (event.xclient.message_type == atoms_.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow) {
        if (HWND hwnd = HwndOf(event.xclient.window)) core_.DesktopClose(hwnd);
      } else if (event.xclient.message_type == atoms_.raiseRequest) {
        if (HWND hwnd = HwndOf(event.xclient.window)) RaiseOwnWindow(hwnd);
      }
      return;
    case DestroyNotify:
      // Destroyed behind our back (our own destruction forgets the window first).
      if (event.xdestroywindow.window == event.xdestroywindow.event) {
        if (HWND hwnd = HwndOf(event.xdestroywindow.window)) {
          // Forgotten before the core is told, so nothing the core does in response finds the dead
          // X window.
          byWindow_.erase(event.xdestroywindow.window);
          core_.DesktopWindowLost(hwnd);
        }
      }
      return;
    default:
      return;
  }
}

void X11Display::HandleMotion(const XMotionEvent& motion) {
  HWND under = nullptr;
  WinPoint point = Logical(motion.window, motion.x_root, motion.y_root, &under);
  pointer_ = point;
  // When no window of ours is under the point, the last argument leaves the choice of window to
  // hit testing.
  core_.InputMouseMove(point, under, under == nullptr);
}

void X11Display::HandleButton(const XButtonEvent& button, bool press) {
  HWND under = nullptr;
  WinPoint point = Logical(button.window, button.x_root, button.y_root, &under);
  pointer_ = point;
  // X numbers the middle button 2 and the right button 3. The core's indices are 0 for left, 1 for
  // right and 2 for middle.
  switch (button.button) {
    case Button1:
      core_.InputButton(0, press, point, under, under == nullptr);
      // Releasing the left button ends a caption drag we were following ourselves: its grab is
      // dropped, and a shown popup may then take the pointer again.
      if (!press && moving_) {
        moving_ = false;
        Ungrab();
        GrabForPopup();
      }
      return;
    case Button2:
      core_.InputButton(2, press, point, under, under == nullptr);
      return;
    case Button3:
      core_.InputButton(1, press, point, under, under == nullptr);
      return;
    case Button4:
    case Button5:
      // Buttons 4 and 5 are wheel steps. Each step arrives as a press and a release, so only the
      // press counts.
      if (press)
        core_.InputWheel(button.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, point, under, under == nullptr);
      return;
    default:
      return;  // horizontal wheel and side buttons have no messages here
  }
}

void X11Display::HandleKey(XKeyEvent& key, bool press) {
  // A release followed in the queue by a press of the same key with the same timestamp is
  // auto-repeat. The release is dropped so the key stays down.
  if (!press && XEventsQueued(display_, QueuedAfterReading)) {
    // Auto-repeat arrives as release and press at the same time: keep the key down.
    XEvent next;
    XPeekEvent(display_, &next);
    if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) return;
  }
  KeySym typed = NoSymbol;
  std::u16string text;
  HWND hwnd = HwndOf(key.window);
  Native* native = hwnd ? NativeOf(core_.TopLevelOf(hwnd)) : nullptr;
  char buffer[64];
  // With an input context the input method composes the text. Otherwise the text is the keysym's
  // character, and only on press.
  if (press && native && native->ic) {
    Status status = 0;
    int length = Xutf8LookupString(native->ic, &key, buffer, sizeof buffer, &typed, &status);
    if ((status == XLookupChars || status == XLookupBoth) && length > 0)
      text = Utf8Codec::Decode(std::string_view(buffer, static_cast<std::size_t>(length)));
  } else {
    XLookupString(&key, buffer, sizeof buffer, &typed, nullptr);
    if (press) {
      if (char32_t c = KeysymTable::Character(typed)) Utf8Codec::AppendCodePoint(text, c);
    }
  }
  // The unshifted symbol names the key, except on the keypad, where Num Lock decides.
  KeySym base = XLookupKeysym(&key, 0);
  // On the keypad the typed symbol, which follows Num Lock, picks the key. Elsewhere the unshifted
  // symbol does, so Shift never changes which key is reported.
  bool keypad = typed >= XK_KP_Space && typed <= XK_KP_9;
  KeysymTable::Key virtualKey = KeysymTable::Lookup(keypad ? typed : base);
  if (!virtualKey.virtualKey) virtualKey = KeysymTable::Lookup(typed);
  // Keys the table does not know are dropped, along with their text.
  if (!virtualKey.virtualKey) return;
  core_.InputKey(virtualKey.virtualKey, press, std::move(text), virtualKey.extended);
}

void X11Display::HandleFocusIn(const XFocusChangeEvent& focus) {
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyPointer) return;
  HWND hwnd = HwndOf(focus.window);
  if (!hwnd) return;
  focused_ = focus.window;
  focusOutPending_ = false;
  HWND top = core_.TopLevelOf(hwnd);
  // An active popup of this window keeps the activation: its owner holds the
  // X focus for it.
  HWND active = core_.GetActiveWindow();
  auto activeRecord = core_.FindLive(active);
  if (activeRecord && activeRecord->IsPopup() && activeRecord->owner == top) return;
  // Only a change of top-level window is reported, so focus moving within one window does nothing.
  if (active != top) core_.DesktopActivated(top);
}

void X11Display::CheckFocusLoss() {
  focusOutPending_ = false;
  Window focus = 0;
  int revert = 0;
  // Asked of the server after the batch: if the focus now sits on one of our windows, it only
  // moved between them.
  XGetInputFocus(display_, &focus, &revert);
  if (HwndOf(focus)) return;  // moved between our own windows
  focused_ = 0;
  if (core_.GetActiveWindow()) core_.DesktopActivated(nullptr);
}

void X11Display::HandleConfigure(const XConfigureEvent& configure) {
  HWND hwnd = HwndOf(configure.window);
  if (!hwnd || configure.window != configure.event) return;
  auto record = core_.FindLive(hwnd);
  if (!record || record->IsChild()) return;
  // Only a window manager moves our windows; our own requests come back
  // unchanged (and late ones would undo newer moves).
  if (!WindowManagerRunning()) return;
  int x = configure.x, y = configure.y;
  // A synthetic ConfigureNotify from the window manager carries root coordinates. A real one is
  // relative to the parent, which is the frame once the window has been reparented.
  if (!configure.send_event) {
    // Relative to a frame: ask where the window really is.
    Window child = 0;
    XTranslateCoordinates(display_, configure.window, root_, 0, 0, &x, &y, &child);
  }
  int scale = std::max(1, record->presentScale);
  // The X window is scale times the window's size, so with scale 2 an X width of 800 gives a width
  // of 400.
  core_.DesktopMoved(hwnd, {x, y, x + configure.width / scale, y + configure.height / scale});
}

void X11Display::HandleWmState(HWND hwnd, Window window) {
  std::vector<long> state;
  // The first cardinal of WM_STATE is the state. Values other than iconic or normal change
  // nothing.
  if (!ReadCardinals(window, atoms_.wmState, &state) || state.empty()) return;
  if (state[0] == IconicState) core_.DesktopMinimized(hwnd, true);
  if (state[0] == NormalState) core_.DesktopMinimized(hwnd, false);
}

}  // namespace Platform
