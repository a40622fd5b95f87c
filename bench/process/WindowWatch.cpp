#include "bench/process/WindowWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <vector>

namespace ProcessBench {
namespace {

// Windows come and go while the harness looks at them (a run is killed, a
// popup closes); the default handler would end the harness on the first
// request naming one that is gone.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

WindowWatch::WindowWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) return;
  XSetErrorHandler(IgnoreErrors);
  pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
  nameAtom_ = XInternAtom(display_, "_ZORVANE_WINDOW_NAME", False);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

WindowWatch::~WindowWatch() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void WindowWatch::Follow(pid_t pid) {
  pid_ = pid;
  main_ = 0;
  watched_.clear();
}

void WindowWatch::TakeEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == CreateNotify) {
      // Clients create their windows on the root, also under a reparenting
      // manager; later changes of their properties are followed from here.
      Window window = event.xcreatewindow.window;
      if (watched_.insert(window).second) {
        XSelectInput(display_, window, PropertyChangeMask);
        Consider(window);  // properties set before the selection took hold
      }
    } else if (event.type == PropertyNotify &&
               (event.xproperty.atom == nameAtom_ || event.xproperty.atom == pidAtom_)) {
      Consider(event.xproperty.window);
    } else if (event.type == DestroyNotify) {
      watched_.erase(event.xdestroywindow.window);
      if (event.xdestroywindow.window == main_) main_ = 0;
    }
  }
}

void WindowWatch::Consider(WindowId window) {
  if (main_ == 0 && IsMainWindow(window)) main_ = window;
}

void WindowWatch::ScanTree() {
  // The root's children and, under a reparenting manager, theirs.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count && main_ == 0; ++i) {
    Consider(children[i]);
    Window* inner = nullptr;
    unsigned innerCount = 0;
    if (main_ == 0 && XQueryTree(display_, children[i], &root, &parent, &inner, &innerCount)) {
      for (unsigned j = 0; j < innerCount && main_ == 0; ++j) Consider(inner[j]);
    }
    if (inner != nullptr) XFree(inner);
  }
  if (children != nullptr) XFree(children);
}

bool WindowWatch::IsMainWindow(WindowId window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long owner = -1;
  if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
          Success &&
      data != nullptr) {
    if (items == 1 && format == 32) owner = *reinterpret_cast<long*>(data);
    XFree(data);
  }
  if (owner != pid_) return false;
  data = nullptr;
  bool named = XGetWindowProperty(display_, window, nameAtom_, 0, 64, False, AnyPropertyType, &type, &format, &items,
                                  &after, &data) == Success &&
               type != None;
  if (data != nullptr) XFree(data);
  return named;
}

bool WindowWatch::Viewable(WindowId window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

bool WindowWatch::ShowsPixels(WindowId window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
    return false;
  unsigned long colours = attributes.visual->red_mask | attributes.visual->green_mask | attributes.visual->blue_mask;
  // Rows from the top to the bottom edge, each of which must show the paint:
  // a large image reaches the server in bands of rows, so a row near the
  // top alone would see the first band.
  int height = attributes.height;
  for (int row : {height / 8, height * 3 / 8, height * 5 / 8, height * 7 / 8, height - 1}) {
    XImage* image = XGetImage(display_, window, 0, row, attributes.width, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool painted = false;
    for (int x = 0; x < attributes.width && !painted; ++x) painted = (XGetPixel(image, x, 0) & colours) != 0;
    XDestroyImage(image);
    if (!painted) return false;
  }
  return true;
}

std::optional<WindowWatch::Clock::time_point> WindowWatch::WaitFirstPaint(Clock::time_point deadline,
                                                                          const std::function<bool()>& keepGoing) {
  if (display_ == nullptr) return std::nullopt;
  TakeEvents();
  if (main_ == 0) ScanTree();
  while (Clock::now() < deadline && keepGoing()) {
    TakeEvents();
    if (main_ != 0 && Viewable(main_) && ShowsPixels(main_)) return Clock::now();
    // Woken early by the server's next event, else after a millisecond.
    pollfd server{ConnectionNumber(display_), POLLIN, 0};
    if (XPending(display_) == 0) poll(&server, 1, 1);
  }
  return std::nullopt;
}

std::optional<bool> WindowWatch::MainWindowShown() {
  if (display_ == nullptr) return std::nullopt;
  TakeEvents();
  if (main_ == 0) ScanTree();
  if (main_ == 0) return std::nullopt;
  return Viewable(main_);
}

}  // namespace ProcessBench
