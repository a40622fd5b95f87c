/*
 * Drives a real X server for display tests. It connects to the display named by DISPLAY, injects
 * pointer and key input through XTest, and reads window attributes, properties, focus, grabs and
 * pixels. It also owns one extra window that acts as another program. Every method works through
 * the shared State: the connection, whether XTest is present, the extra window and a running count
 * of presses on it. Callers check Usable first, because the other methods use the connection as it
 * is.
 */
#include "tests/platform/window/X11Driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/X11Clipboard.h"

namespace PlatformTest {

// lockFd stays -1 when no lock was taken. other stays 0 until ShowOtherWindow succeeds. presses
// adds up across calls to OtherWindowPresses.
struct X11Driver::State {
  int lockFd = -1;
  Display* display = nullptr;
  bool xtest = false;
  Window other = 0;
  int presses = 0;
};

X11Driver::X11Driver() : state_(std::make_unique<State>()) {
  const char* display = std::getenv("DISPLAY");
  // Without DISPLAY the display stays null, so Usable returns false.
  if (!display) return;
  // The same lock as the other display tests take.
  std::string name = display;
  // Slashes are replaced so the display name fits in a single file name.
  std::replace(name.begin(), name.end(), '/', '_');
  state_->lockFd = open(("/tmp/zorvane-display-test" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // flock waits until any other holder releases the lock, which runs display tests one at a time.
  // If the open fails, the driver runs without the lock.
  if (state_->lockFd >= 0) flock(state_->lockFd, LOCK_EX);
  state_->display = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  state_->xtest = state_->display && XTestQueryExtension(state_->display, &event, &error, &major, &minor);
}

// The extra window goes before the connection closes, and the lock is released last. The next
// locked test therefore starts only after this one's windows are gone.
X11Driver::~X11Driver() {
  if (state_->display && state_->other) XDestroyWindow(state_->display, state_->other);
  if (state_->display) XCloseDisplay(state_->display);
  if (state_->lockFd >= 0) close(state_->lockFd);
}

bool X11Driver::Usable() const {
  return state_->display && state_->xtest;
}

unsigned long X11Driver::FindByTitle(const std::string& title) {
  Display* display = state_->display;
  Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  // The sync makes the query come after every request this connection has already sent.
  XSync(display, False);
  if (XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) && name) {
        if (title == name) found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  return found;
}

bool X11Driver::IsShown(unsigned long window) {
  XWindowAttributes attributes{};
  // IsViewable needs the window and all of its ancestors to be mapped. A window value of 0 returns
  // false without a server call.
  return window && XGetWindowAttributes(state_->display, window, &attributes) && attributes.map_state == IsViewable;
}

void X11Driver::Click(int x, int y) {
  // Screen -1 means the current screen. The pointer moves to x,y, then button 1 is pressed and
  // released. XFlush sends the events without waiting for the server, unlike MovePointer.
  XTestFakeMotionEvent(state_->display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(state_->display, 1, True, CurrentTime);
  XTestFakeButtonEvent(state_->display, 1, False, CurrentTime);
  XFlush(state_->display);
}

void X11Driver::MovePointer(int x, int y) {
  XTestFakeMotionEvent(state_->display, -1, x, y, CurrentTime);
  // Done when this returns: a query of another connection sees it.
  XSync(state_->display, False);
}

void X11Driver::TypeLetterA() {
  KeyCode a = XKeysymToKeycode(state_->display, XK_a);
  XTestFakeKeyEvent(state_->display, a, True, CurrentTime);
  XTestFakeKeyEvent(state_->display, a, False, CurrentTime);
  XFlush(state_->display);
}

// Builds the close request a window manager sends: a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW. Format 32 makes data.l hold the atom. The event goes straight to the window
// with an empty event mask.
void X11Driver::SendDeleteWindow(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(state_->display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(state_->display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(state_->display, window, False, NoEventMask, &event);
  XFlush(state_->display);
}

void X11Driver::DestroyWindow(unsigned long window) {
  XDestroyWindow(state_->display, window);
  XSync(state_->display, False);
}

bool X11Driver::IsOverrideRedirect(unsigned long window) {
  XWindowAttributes attributes{};
  return window && XGetWindowAttributes(state_->display, window, &attributes) && attributes.override_redirect;
}

unsigned long X11Driver::TransientFor(unsigned long window) {
  Window owner = 0;
  // Returns 0 when the window is 0 or has no transient-for hint.
  return window && XGetTransientForHint(state_->display, window, &owner) ? owner : 0;
}

bool X11Driver::HasState(unsigned long window, const char* state) {
  Display* display = state_->display;
  Atom wanted = XInternAtom(display, state, False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads up to 64 atoms of _NET_WM_STATE without deleting the property. A read that fails or a
  // missing property gives false. Xlib hands back format-32 data as longs, which match Atom in
  // size.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                         &format, &count, &after, &data) != Success ||
      !data)
    return false;
  const Atom* atoms = reinterpret_cast<const Atom*>(data);
  bool found = format == 32 && std::find(atoms, atoms + count, wanted) != atoms + count;
  XFree(data);
  return found;
}

unsigned long X11Driver::FocusWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(state_->display, &focus, &revert);
  // Both PointerRoot and the root window are reported as 0, meaning no particular window holds
  // focus.
  return focus == PointerRoot || focus == DefaultRootWindow(state_->display) ? 0 : focus;
}

bool X11Driver::ShowOtherWindow(int x, int y, int width, int height) {
  Display* display = state_->display;
  XSetWindowAttributes attributes{};
  // Selecting button presses lets OtherWindowPresses count clicks. Selecting structure events lets
  // the loop below see the MapNotify.
  attributes.event_mask = ButtonPressMask | StructureNotifyMask;
  state_->other = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWEventMask, &attributes);
  if (!state_->other) return false;
  XStoreName(display, state_->other, "other program");
  XMapRaised(display, state_->other);
  // Mapped once the server says so.
  for (;;) {
    XEvent event;
    // XWindowEvent blocks until an event arrives. Other structure events, such as a configure, are
    // skipped until the window is mapped.
    XWindowEvent(display, state_->other, StructureNotifyMask, &event);
    if (event.type == MapNotify) return true;
  }
}

int X11Driver::OtherWindowPresses() {
  Display* display = state_->display;
  // The sync brings injected presses into the queue. Every queued event for the window is then
  // drained, and ButtonPress events are added to the running total.
  XSync(display, False);
  XEvent event;
  while (state_->other && XCheckWindowEvent(display, state_->other, ButtonPressMask | StructureNotifyMask, &event)) {
    if (event.type == ButtonPress) ++state_->presses;
  }
  return state_->presses;
}

bool X11Driver::GrabPointer() {
  Display* display = state_->display;
  // The grab is on the root window through this connection. The sync makes it take effect before
  // another connection queries the pointer.
  bool grabbed = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                              None, None, CurrentTime) == GrabSuccess;
  XSync(display, False);
  return grabbed;
}

void X11Driver::UngrabPointer() {
  XUngrabPointer(state_->display, CurrentTime);
  XSync(state_->display, False);
}

bool X11Driver::PointerGrabbedElsewhere() {
  Display* display = state_->display;
  // Tries the grab and releases it at once if it succeeds. Only AlreadyGrabbed counts as held by
  // another client; other refusals, such as a frozen or unviewable grab, give false.
  int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return result == AlreadyGrabbed;
}

unsigned X11Driver::PixelAt(unsigned long window, int x, int y) {
  XSync(state_->display, False);
  // The sync makes earlier drawing reach the server before the 1 by 1 image is read. The result is
  // masked to 24 bits, so the all-ones return for a failed read can never equal a real pixel.
  XImage* image = XGetImage(state_->display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFFu;
  unsigned pixel = static_cast<unsigned>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

bool X11Driver::ClipboardSurvivesAnError() {
  // Opens a separate clipboard connection and provokes a protocol error on it. The sync makes the
  // error arrive before Usable is asked whether the clipboard still works.
  Platform::X11Clipboard clipboard;
  if (!clipboard.Open()) return false;
  XDestroyWindow(clipboard.Connection(), 0x7FFFFFF0);  // no such window: BadWindow
  XSync(clipboard.Connection(), False);
  return clipboard.Usable();
}

}  // namespace PlatformTest
