/*
 * Opens its own X connection and looks at the display as an outside client would: root-window
 * properties set by a window manager, a depth-first search of the window tree by title, map state,
 * and map notifications gathered on request. Every query returns 0 or false when the connection
 * failed. While an observer lives, a process-wide error handler makes requests about windows that
 * vanish mid-query fail quietly. WasMapped only sees maps after WatchMaps or WatchMapsOf has
 * selected the events.
 */
#include "tests/support/DisplayObserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace TestSupport {

namespace {

// Windows come and go while the observer walks the tree; Xlib's default
// handler would end the test program on the first one that is gone.
Display* observed = nullptr;
XErrorHandler previous = nullptr;

// Errors on the observer's connection are dropped, and errors on any other connection go to the
// handler installed before, if there was one.
int IgnoreObservedErrors(Display* display, XErrorEvent* error) {
  if (display == observed) return 0;
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

DisplayObserver::DisplayObserver(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {
  if (display_ == nullptr) return;
  observed = display_;
  XErrorHandler before = XSetErrorHandler(IgnoreObservedErrors);
  // A second observer gets this same handler back from XSetErrorHandler, and recording it as
  // previous would make the handler call itself.
  if (before != IgnoreObservedErrors) previous = before;
}

DisplayObserver::~DisplayObserver() {
  if (display_ == nullptr) return;
  XCloseDisplay(display_);
  // Cleared only when no later observer has taken the variable over.
  if (observed == display_) observed = nullptr;
}

bool DisplayObserver::HasWindowManager() {
  return RootWindowProperty("_NET_SUPPORTING_WM_CHECK") != 0;
}

DisplayObserver::WindowId DisplayObserver::Active() {
  return RootWindowProperty("_NET_ACTIVE_WINDOW");
}

DisplayObserver::WindowId DisplayObserver::Find(const std::string& title) {
  return display_ == nullptr ? 0 : FindBelow(DefaultRootWindow(display_), title);
}

// Depth first: each child's own name is checked before its subtree, and the loop stops at the
// first match, so of several windows with one title the first met in XQueryTree's order wins.
DisplayObserver::WindowId DisplayObserver::FindBelow(WindowId parent, const std::string& title) {
  Window root = None, up = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
  WindowId found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display_, children[i], &name) && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (found == 0) found = FindBelow(children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool DisplayObserver::IsShown(WindowId window) {
  XWindowAttributes attributes{};
  // A window that has vanished makes XGetWindowAttributes fail, which yields false.
  return display_ != nullptr && XGetWindowAttributes(display_, window, &attributes) &&
         attributes.map_state == IsViewable;
}

void DisplayObserver::Iconify(WindowId window) {
  if (display_ == nullptr) return;
  XIconifyWindow(display_, window, DefaultScreen(display_));
  // The flush sends the request without waiting for the server or manager to act on it.
  XFlush(display_);
}

void DisplayObserver::WatchMaps() {
  if (display_ == nullptr) return;
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // The round trip puts the selection in effect before the test goes on to map anything.
  XSync(display_, False);
}

void DisplayObserver::WatchMapsOf(WindowId window) {
  if (display_ == nullptr) return;
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
}

bool DisplayObserver::WasMapped(WindowId window) {
  if (display_ == nullptr) return false;
  // Every event the server sent before this round trip is queued after it.
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // Every queued map is remembered in mapped_, so a later call still reports a window whose
    // event was consumed here; other events are discarded.
    if (event.type == MapNotify) mapped_.insert(event.xmap.window);
  }
  return mapped_.count(window) != 0;
}

DisplayObserver::WindowId DisplayObserver::RootWindowProperty(const char* name) {
  if (display_ == nullptr) return 0;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  WindowId value = 0;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False), 0, 1, False,
                         XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
      data != nullptr) {
    // Anything but exactly one 32-bit item, such as a missing property, leaves 0.
    if (items == 1 && format == 32) value = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  return value;
}

}  // namespace TestSupport
