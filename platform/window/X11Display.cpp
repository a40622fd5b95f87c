/*
 * Maps the platform's window records onto X11 windows. CreateNative builds an X window per record
 * and files it in natives_ (handle to Native) and byWindow_ (X window to handle). Later calls look
 * the Native up by handle and do nothing when there is none. Window-manager features are read
 * lazily from root properties and cached behind wmKnown_. Focus, grab and pointer state are kept
 * here and reset whenever a window goes away. Windows can also be published under a name, so that
 * another process can find and raise them.
 */
#include "platform/window/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/cursorfont.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Clock.h"
#include "platform/Utf8Codec.h"
#include "platform/window/InputRouter.h"
#include "platform/window/WindowCore.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/X11ErrorHandlers.h"
#include "platform/window/X11Tooltip.h"

namespace Platform {

namespace {

constexpr long kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | kPointerEvents | EnterWindowMask | LeaveWindowMask |
                               KeyPressMask | KeyReleaseMask | FocusChangeMask | PropertyChangeMask;
// Source indications for EWMH client messages: 1 marks a normal application request.
constexpr long kSourceApplication = 1;
constexpr long kSourcePager = 2;  // a user's request: not subject to focus-stealing prevention

// Returns Xft.dpi from the RESOURCE_MANAGER string, rounded, or 0 when there are no resources or
// no such entry; "96.5" gives 97.
int DpiFromResources(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 0;
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return 0;
  char* type = nullptr;
  XrmValue value{};
  int dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
    dpi = static_cast<int>(std::lround(std::atof(value.addr)));
  // value.addr points into the database, so it is read before the database is destroyed.
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

// Returns null when no display opens or interning fails. In the second case, the unique_ptr
// deletes the half-built object, which closes the display.
std::unique_ptr<X11Display> X11Display::Open(WindowCore& core) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  std::unique_ptr<X11Display> x11(new X11Display(core, display));
  if (!x11->atoms_.Intern(display)) return nullptr;
  return x11;
}

X11Display::X11Display(WindowCore& core, Display* display)
    : core_(core), display_(display), screen_(DefaultScreen(display)), root_(RootWindow(display, screen_)) {
  // Registered first, so a lost connection during later setup still reaches core_.DisplayLost.
  X11ErrorHandlers::Register(display_, [this] { core_.DisplayLost(); });
  // The root's property changes are watched, which covers the work area and the window manager's
  // lists.
  XSelectInput(display_, root_, PropertyChangeMask);
  int dpi = DpiFromResources(display_);
  // Falls back to physical size: 1920 pixels over 508 mm gives 1920 * 25.4 / 508 = 96. A screen
  // reporting 0 mm skips this, and the default is 96.
  if (dpi <= 0 && DisplayWidthMM(display_, screen_) > 0)
    dpi = static_cast<int>(std::lround(DisplayWidth(display_, screen_) * 25.4 / DisplayWidthMM(display_, screen_)));
  dpi_ = dpi > 0 ? dpi : 96;
  // A 32-bit TrueColor visual allows per-pixel alpha. A window on it needs its own colormap,
  // because its visual differs from the root's.
  haveArgb_ = XMatchVisualInfo(display_, screen_, 32, TrueColor, &argb_) != 0;
  if (haveArgb_) argbColormap_ = XCreateColormap(display_, root_, argb_.visual, AllocNone);
  // An empty modifier string lets the XMODIFIERS environment variable pick the input method.
  XSetLocaleModifiers("");
  // May be null. Windows then get no input context.
  im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  tooltip_ = std::make_unique<X11Tooltip>(display_, screen_);
}

X11Display::~X11Display() {
  // The tooltip goes first because it uses the display, which is closed below.
  tooltip_.reset();
  for (auto& [shape, cursor] : cursors_) XFreeCursor(display_, cursor);
  for (auto& [depth, gc] : gcs_) XFreeGC(display_, gc);
  if (argbColormap_) XFreeColormap(display_, argbColormap_);
  if (im_) XCloseIM(im_);
  XCloseDisplay(display_);
  X11ErrorHandlers::Unregister(display_);
}

std::uint32_t X11Display::Now() const {
  return TickCount();
}

// Null for any X window not created here, or already forgotten.
HWND X11Display::HwndOf(Window window) const {
  auto it = byWindow_.find(window);
  return it == byWindow_.end() ? nullptr : it->second;
}

X11Display::Native* X11Display::NativeOf(HWND hwnd) {
  auto it = natives_.find(hwnd);
  return it == natives_.end() ? nullptr : &it->second;
}

// Uses the top-level window's presentScale, at least 1, or 1 when no live record is found.
int X11Display::ScaleOf(HWND hwnd) const {
  auto record = core_.FindLive(core_.TopLevelOf(hwnd));
  return record ? std::max(1, record->presentScale) : 1;
}

bool X11Display::WindowManagerRunning() const {
  if (!wmKnown_) {
    // A window manager announces itself with a check window naming itself,
    // and lists what it supports. Read again when the root's lists change.
    wmKnown_ = true;
    wmSupported_.clear();
    wmRunning_ = false;
    std::vector<long> check, self;
    // The root names a check window W, and W must name itself. A property left behind by a manager
    // that has exited fails the second read or the comparison.
    if (ReadCardinals(root_, atoms_.netSupportingWmCheck, &check) && !check.empty() &&
        ReadCardinals(static_cast<Window>(check[0]), atoms_.netSupportingWmCheck, &self) && !self.empty() &&
        self[0] == check[0]) {
      wmRunning_ = true;
      // If this read fails, wmSupported_ stays empty and Supports answers false for everything.
      ReadCardinals(root_, atoms_.netSupported, &wmSupported_);
    }
  }
  return wmRunning_;
}

bool X11Display::Supports(Atom feature) const {
  return WindowManagerRunning() &&
         std::find(wmSupported_.begin(), wmSupported_.end(), static_cast<long>(feature)) != wmSupported_.end();
}

// Reads up to 4096 32-bit items of any type. Xlib returns format-32 data as an array of long.
// Returns false when the property is missing or is not format 32, and then values is not touched.
bool X11Display::ReadCardinals(Window window, Atom property, std::vector<long>* values) const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success ||
      !data) {
    return false;
  }
  bool ok = format == 32;
  if (ok) values->assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  XFree(data);
  return ok;
}

// EWMH requests go to the root with these masks so that the window manager receives them. `about`
// names the window the request concerns.
void X11Display::SendToRoot(Window about, Atom type, long a, long b, long c, long d, long e) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = about;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = c;
  event.xclient.data.l[3] = d;
  event.xclient.data.l[4] = e;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// --- windows -------------------------------------------------------------

bool X11Display::CreateNative(WindowRecord& record) {
  // Built locally and filed in natives_ only after XCreateWindow succeeds.
  Native native;
  native.popup = record.IsPopup();
  native.takesFocus = record.TakesFocus();
  Window parent = root_;
  if (record.IsChild()) {
    Native* parentNative = NativeOf(record.parent);
    // A child needs its parent's native window, so parents must be created first.
    if (!parentNative) return false;
    parent = parentNative->window;
  }
  // Per-pixel alpha is used only for top-level layered windows, and only when the visual exists
  // and a compositor is running.
  bool argb = haveArgb_ && !record.IsChild() && (record.exStyle & WS_EX_LAYERED) && HasCompositor();
  native.depth = argb ? 32 : DefaultDepth(display_, screen_);
  native.visual = argb ? argb_.visual : DefaultVisual(display_, screen_);

  XSetWindowAttributes attributes{};
  unsigned long mask = CWEventMask | CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWBitGravity;
  attributes.event_mask = kWindowEvents;
  attributes.background_pixel = 0;
  attributes.border_pixel = 0;
  // Popups are override-redirect, so the window manager neither decorates nor moves them.
  attributes.override_redirect = native.popup ? True : False;
  // NorthWest bit gravity keeps the existing pixels at the top-left corner on resize.
  attributes.bit_gravity = NorthWestGravity;
  if (argb) {
    // A window whose visual differs from its parent's must name a colormap, or XCreateWindow fails
    // with BadMatch.
    attributes.colormap = argbColormap_;
    mask |= CWColormap;
  } else if (record.IsChild() && NativeOf(record.parent)->depth != native.depth) {
    // A child of an ARGB window (an edit over a layered dialog) has the
    // screen's visual, so it cannot inherit its parent's colormap.
    attributes.colormap = DefaultColormap(display_, screen_);
    mask |= CWColormap;
  }
  // Children use the parent's scale and top levels use their own. A child at left 10, 100 wide,
  // under scale 2 goes to x 20 and is 200 wide. A top level keeps its position but has its size
  // scaled.
  int scale = record.IsChild() ? ScaleOf(record.parent) : std::max(1, record.presentScale);
  int x = record.IsChild() ? record.rect.left * scale : record.rect.left;
  int y = record.IsChild() ? record.rect.top * scale : record.rect.top;
  native.window =
      XCreateWindow(display_, parent, x, y, std::max(1, record.Width() * scale), std::max(1, record.Height() * scale),
                    0, native.depth, InputOutput, native.visual, mask, &attributes);
  if (!native.window) return false;
  record.native = native.window;

  if (!record.IsChild()) {
    // With WM_DELETE_WINDOW, the close button arrives as a ClientMessage instead of ending the
    // connection.
    XSetWMProtocols(display_, native.window, &atoms_.wmDeleteWindow, 1);
    XClassHint classHint{const_cast<char*>("zorvane"), const_cast<char*>("Zorvane")};
    XSetClassHint(display_, native.window, &classHint);
    XSizeHints hints{};
    // Asks the window manager to honour the given position rather than choose its own.
    hints.flags = USPosition | PPosition;
    hints.x = record.rect.left;
    hints.y = record.rect.top;
    XSetWMNormalHints(display_, native.window, &hints);
    long pid = getpid();
    // _NET_WM_PID lets the window manager tie the window to this process.
    XChangeProperty(display_, native.window, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    if (record.owner) {
      if (Native* owner = NativeOf(record.owner)) XSetTransientForHint(display_, native.window, owner->window);
    }
    ApplyDecorations(record, native.window);
    if (im_) {
      // Input contexts are made only for top levels, with no preedit or status area.
      native.ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, native.window,
                            XNFocusWindow, native.window, nullptr);
    }
  }
  natives_[record.handle] = native;
  byWindow_[native.window] = record.handle;
  // Sets the initial title; TitleChanged skips children.
  TitleChanged(record);
  return true;
}

void X11Display::ApplyDecorations(const WindowRecord& record, Window window) {
  // flags: decorations given; decorations: none unless the window asks for a caption.
  long hints[5] = {2, 0, (record.style & WS_CAPTION) == WS_CAPTION ? 1 : 0, 0, 0};
  XChangeProperty(display_, window, atoms_.motifWmHints, atoms_.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  std::vector<Atom> states;
  if (record.exStyle & WS_EX_TOPMOST) states.push_back(atoms_.netWmStateAbove);
  if ((record.exStyle & WS_EX_TOOLWINDOW) && !(record.exStyle & WS_EX_APPWINDOW))
    states.push_back(atoms_.netWmStateSkipTaskbar);
  // Replaces the whole state list. When neither bit applies the list is empty, which clears
  // earlier states.
  XChangeProperty(display_, window, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void X11Display::DestroyNative(WindowRecord& record) {
  Native* native = NativeOf(record.handle);
  if (!native) return;
  // The grab is released before the window that holds it disappears.
  if (grabbedBy_ == record.handle) Ungrab();
  if (native->ic) XDestroyIC(native->ic);
  // Focus is handed back while the window still exists and still holds it.
  if (native->takesFocus && record.native && HoldsFocus(native->window)) ReturnFocus(record, *native);
  // Stale focus references would otherwise name a destroyed window.
  if (focused_ == native->window) focused_ = 0;
  if (focusReturn_ == native->window) focusReturn_ = 0;
  byWindow_.erase(native->window);
  // The pointer may have been in it, and its leave will name a window we
  // no longer know: ask the server until the next enter reports it.
  pointerInside_ = false;
  // record.native is 0 when the X window is already gone.
  if (record.native) XDestroyWindow(display_, native->window);
  // Both maps drop the window, so later calls for this handle do nothing.
  natives_.erase(record.handle);
  record.native = 0;
  if (grabbedBy_ == nullptr) GrabForPopup();
}

// The third parameter is not used.
void X11Display::ShowNative(WindowRecord& record, bool visible, bool) {
  Native* native = NativeOf(record.handle);
  if (!native || !record.native) return;  // not there, or already gone from the server
  if (visible) {
    // Maps the window and puts it on top in one request.
    XMapRaised(display_, native->window);
    if (native->popup) GrabForPopup();
    if (native->takesFocus) TakeFocus(*native);
  } else {
    // Focus is handed back before the unmap, while this window still holds it.
    if (native->takesFocus && HoldsFocus(native->window)) ReturnFocus(record, *native);
    XUnmapWindow(display_, native->window);
    pointerInside_ = false;  // as for a destroyed window
    if (!record.IsChild() && !native->popup) {
      // A reparenting window manager needs the synthetic unmap to withdraw it.
      XWithdrawWindow(display_, native->window, screen_);
    }
    // A grab held by this window is dropped, and GrabForPopup is called again.
    if (grabbedBy_ == record.handle) {
      Ungrab();
      GrabForPopup();
    }
  }
}

void X11Display::MoveNative(WindowRecord& record) {
  Native* native = NativeOf(record.handle);
  if (!native) return;
  // Same placement rule as CreateNative.
  int scale = record.IsChild() ? ScaleOf(record.parent) : std::max(1, record.presentScale);
  int x = record.IsChild() ? record.rect.left * scale : record.rect.left;
  int y = record.IsChild() ? record.rect.top * scale : record.rect.top;
  XMoveResizeWindow(display_, native->window, x, y, std::max(1, record.Width() * scale),
                    std::max(1, record.Height() * scale));
}

void X11Display::StyleChanged(WindowRecord& record) {
  Native* native = NativeOf(record.handle);
  if (native && !record.IsChild()) ApplyDecorations(record, native->window);
}

void X11Display::TitleChanged(WindowRecord& record) {
  Native* native = NativeOf(record.handle);
  if (!native || record.IsChild()) return;
  std::string utf8 = Utf8Codec::Encode(record.title);
  XChangeProperty(display_, native->window, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  XStoreName(display_, native->window, utf8.c_str());  // for window managers without _NET_WM_NAME
}

void X11Display::MinimizeNative(WindowRecord& record, bool minimized) {
  Native* native = NativeOf(record.handle);
  if (!native || record.IsChild()) return;
  if (minimized) {
    // Iconifying goes through the window manager, and mapping again restores the window.
    XIconifyWindow(display_, native->window, screen_);
  } else {
    XMapRaised(display_, native->window);
  }
}

void X11Display::MaximizeNative(WindowRecord& record, bool maximized) {
  Native* native = NativeOf(record.handle);
  if (!native || record.IsChild()) return;
  // The core already chose the rectangle (the work area); the state tells the
  // window manager not to fight it.
  MoveNative(record);
  if (Supports(atoms_.netWmState)) {
    // EWMH state request: action 1 adds and 0 removes both maximized properties, with the
    // application as source.
    SendToRoot(native->window, atoms_.netWmState, maximized ? 1 : 0, static_cast<long>(atoms_.netWmStateMaximizedVert),
               static_cast<long>(atoms_.netWmStateMaximizedHorz), kSourceApplication, 0);
  }
}

void X11Display::RaiseNative(WindowRecord& record) {
  if (Native* native = NativeOf(record.handle)) XRaiseWindow(display_, native->window);
}

void X11Display::ActivationChanged(WindowRecord* active) {
  if (!active) return;  // our windows lost it: the focus is someone else's now
  Native* native = NativeOf(active->handle);
  // Popups are never focused: their activation exists only in the core,
  // and the keys keep arriving at the owner's window.
  if (!native || native->popup || !active->IsVisibleFlag() || focused_ == native->window) return;
  // The window manager is asked when it supports _NET_ACTIVE_WINDOW; otherwise focus is set
  // directly and reverts to the parent.
  if (Supports(atoms_.netActiveWindow)) {
    SendToRoot(native->window, atoms_.netActiveWindow, kSourceApplication, CurrentTime, 0, 0, 0);
  } else {
    XSetInputFocus(display_, native->window, RevertToParent, CurrentTime);
  }
  // Recorded right away, so a repeated activation of the same window sends nothing.
  focused_ = native->window;
}

// --- pixels, cursor, icon --------------------------------------------------

GC X11Display::GcFor(int depth, Drawable drawable) {
  // One GC per depth is created on first use and reused. A GC only works with drawables of the
  // depth it was made for.
  auto it = gcs_.find(depth);
  if (it != gcs_.end()) return it->second;
  GC gc = XCreateGC(display_, drawable, 0, nullptr);
  gcs_[depth] = gc;
  return gc;
}

bool X11Display::Present(WindowRecord& record, const PixelBlock& block, const WinRect& dest) {
  Native* native = NativeOf(record.handle);
  if (!native) return false;
  int scale = ScaleOf(record.handle);
  const std::uint8_t* data = block.data;
  int width = block.width, height = block.height, stride = block.stride;
  std::vector<std::uint32_t> scaled;
  // For example, a 2x1 block at scale 3 becomes 6x3, and output pixel (4, 2) reads source row 0,
  // column 1.
  if (scale > 1) {
    // Nearest-neighbour: integer factors keep edges crisp.
    width = block.width * scale;
    height = block.height * scale;
    // Output rows are packed, 4 bytes per pixel.
    stride = width * 4;
    scaled.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const auto* source =
          reinterpret_cast<const std::uint32_t*>(block.data + static_cast<std::size_t>(y / scale) * block.stride);
      for (int x = 0; x < width; ++x) scaled[static_cast<std::size_t>(y) * width + x] = source[x / scale];
    }
    data = reinterpret_cast<const std::uint8_t*>(scaled.data());
  }
  // The image borrows the pixel buffer, which must stay alive until XPutImage has queued it.
  XImage* image = XCreateImage(display_, native->visual, native->depth, ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<std::uint8_t*>(data)), width, height, 32, stride);
  if (!image) return false;
  // The destination is scaled as well: dest.left 5 at scale 2 is drawn at x 10.
  XPutImage(display_, native->window, GcFor(native->depth, native->window), image, 0, 0, dest.left * scale,
            dest.top * scale, width, height);
  image->data = nullptr;  // the pixels are the caller's
  XDestroyImage(image);
  return true;
}

void X11Display::SetCursor(WindowRecord& record, CursorShape shape) {
  Native* native = NativeOf(record.handle);
  if (!native) return;
  // Indexed by the CursorShape value, so this order must match the enum's.
  static constexpr unsigned kShapes[] = {XC_left_ptr,          XC_hand2, XC_xterm, XC_watch, XC_sb_h_double_arrow,
                                         XC_sb_v_double_arrow, XC_fleur};
  int index = static_cast<int>(shape);
  auto it = cursors_.find(index);
  // Each shape's cursor is created once, then reused and freed in the destructor.
  if (it == cursors_.end()) it = cursors_.emplace(index, XCreateFontCursor(display_, kShapes[index])).first;
  XDefineCursor(display_, native->window, it->second);
}

bool X11Display::SetIcon(WindowRecord& record, const std::vector<IconImage>& images) {
  Native* native = NativeOf(record.handle);
  if (!native || images.empty()) return false;
  std::vector<long> data;
  for (const IconImage& image : images) {
    // Each image must hold exactly width * height pixels. One bad image rejects the whole set
    // before anything is written.
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() != static_cast<std::size_t>(image.width) * image.height)
      return false;
    // _NET_WM_ICON layout: width, height, then pixels, with each size appended. 16x16 plus 32x32
    // gives 2 + 256 + 2 + 1024 = 1284 values.
    data.push_back(image.width);
    data.push_back(image.height);
    data.insert(data.end(), image.argb.begin(), image.argb.end());
  }
  XChangeProperty(display_, native->window, atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  return true;
}

// --- desktop -----------------------------------------------------------------

void X11Display::ShowTooltip(WindowRecord*, const std::u16string& text, const WinRect& anchor) {
  // The tooltip is kept within the full screen, not the work area. The window argument is ignored.
  WinRect screen{0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  tooltip_->Show(Utf8Codec::Encode(text), anchor, screen);
}

void X11Display::HideTooltip() {
  tooltip_->Hide();
}

bool X11Display::IsTooltipShown() const {
  return tooltip_->IsShown();
}

bool X11Display::PublishWindowName(WindowRecord& record, const char* name) {
  Native* native = NativeOf(record.handle);
  if (!native) return false;
  // Stored as UTF8_STRING without a terminator. The flush makes it visible to other processes
  // without waiting for other output.
  XChangeProperty(display_, native->window, atoms_.publishedName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)));
  XFlush(display_);
  return true;
}

bool X11Display::RaiseNamedWindow(const char* name) {
  // The manager's client list first, then the root's children and, under a
  // reparenting manager, their children: a window that was never shown (a
  // hidden start) is in no client list.
  std::vector<Window> candidates;
  std::vector<long> clients;
  // Without a window manager there is no client list, and only the tree search below is used.
  if (ReadCardinals(root_, atoms_.netClientList, &clients)) {
    for (long client : clients) candidates.push_back(static_cast<Window>(client));
  }
  Window rootReturn = 0, parentReturn = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, root_, &rootReturn, &parentReturn, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      // Only two levels are searched: the root's children and their children. A window can appear
      // more than once, and the first match wins.
      candidates.push_back(children[i]);
      Window* inner = nullptr;
      unsigned innerCount = 0;
      if (XQueryTree(display_, children[i], &rootReturn, &parentReturn, &inner, &innerCount)) {
        candidates.insert(candidates.end(), inner, inner + innerCount);
        if (inner) XFree(inner);
      }
    }
    if (children) XFree(children);
  }
  for (Window candidate : candidates) {
    Atom type = 0;
    int format = 0;
    unsigned long length = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, candidate, atoms_.publishedName, 0, 256, False, atoms_.utf8String, &type, &format,
                           &length, &after, &data) != Success ||
        !data)
      continue;
    // Matches only on an exact byte comparison of the property with name.
    bool match = format == 8 && std::string(reinterpret_cast<char*>(data), length) == name;
    XFree(data);
    if (!match) continue;
    // One of our own windows is raised through the core, with no message to the server.
    if (HWND ours = HwndOf(candidate)) return RaiseOwnWindow(ours);
    // The owning process shows and activates its window itself, so its
    // window system knows the window is visible again.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = candidate;
    event.xclient.message_type = atoms_.raiseRequest;
    event.xclient.format = 32;
    // With an empty event mask, the event goes to the client that created the candidate window.
    XSendEvent(display_, candidate, False, NoEventMask, &event);
    XFlush(display_);
    return true;
  }
  return false;
}

bool X11Display::RaiseOwnWindow(HWND hwnd) {
  // An iconic window is restored, any other is shown normally. The result reports whether it
  // became the foreground window.
  core_.ShowWindow(hwnd, core_.IsIconic(hwnd) ? SW_RESTORE : SW_SHOWNORMAL);
  return core_.SetForegroundWindow(hwnd);
}

bool X11Display::WorkArea(WinRect* area) const {
  std::vector<long> values;
  // _NET_WORKAREA gives x, y, width and height per desktop, and the first set is used: [0, 32,
  // 1920, 1048] becomes {0, 32, 1920, 1080}.
  if (ReadCardinals(root_, atoms_.netWorkarea, &values) && values.size() >= 4 && values[2] > 0 && values[3] > 0) {
    *area = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[0] + values[2]),
             static_cast<int>(values[1] + values[3])};
    return true;
  }
  *area = {0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  return true;
}

bool X11Display::HasCompositor() const {
  // A compositor owns the _NET_WM_CM_Sn selection for screen n, so screen 0 checks _NET_WM_CM_S0.
  // Each call costs server round trips.
  std::string selection = "_NET_WM_CM_S" + std::to_string(screen_);
  Atom atom = XInternAtom(display_, selection.c_str(), False);
  return XGetSelectionOwner(display_, atom) != None;
}

}  // namespace Platform
