#pragma once

// The process's window system: windows bound to window procedures, one
// message loop on the UI thread, timers, invalidation and painting, input
// delivered as messages. The same core serves two displays: X11 (the real
// program) and headless (tests, no X server), chosen once by Start().
//
// Threads: Start() makes the calling thread the UI thread. Only that thread
// may create, change, query or destroy windows, and only it runs window
// procedures. PostMessage, PostQuitMessage, InvalidateRect, IsWindow and
// IsUiThread are safe from any thread (other threads reach a window by
// posting to it).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/WinTypes.h"

namespace Platform {

class HeadlessDisplay;

enum class DisplayKind { X11, Headless };

enum class CursorShape { Arrow, Hand, IBeam, Wait, SizeWE, SizeNS, SizeAll };

// Area handed to a WM_PAINT handler by BeginPaint.
struct PaintInfo {
  WinRect rcPaint;     // client coordinates; empty when nothing to paint
  bool erase = false;  // some invalidation asked for erasing
};

// A block of pixels to show in a window: premultiplied ARGB32, native
// endian (cairo's ARGB32 layout), `stride` bytes per row.
struct PixelBlock {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// One icon image for the window manager: ARGB32 unpremultiplied.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

class WindowSystem {
 public:
  // Starts the window system on the calling thread. X11 opens $DISPLAY and
  // fails (returns false) without one; Headless always succeeds. Starting
  // twice without Stop() fails.
  static bool Start(DisplayKind kind);
  // Destroys remaining windows and closes the display. UI thread only.
  static void Stop();
  // The running system, or nullptr before Start().
  static WindowSystem* Current();
  // The headless display's test controls, or nullptr for X11.
  virtual HeadlessDisplay* Headless() = 0;

  virtual ~WindowSystem() = default;
  virtual bool IsUiThread() const = 0;

  // --- classes and creation -------------------------------------------
  // A class name already registered counts as registered (true).
  virtual bool RegisterClass(const char* className, UINT classStyle, WindowProc proc) = 0;
  // The style and procedure a class was registered with, so another class
  // can extend it; false for a name not registered.
  virtual bool GetClassInfo(const char* className, UINT* classStyle, WindowProc* proc) const = 0;
  // The class a live window was created with; "" for a dead window.
  virtual std::string GetClassName(HWND) const = 0;
  // Sends WM_GETMINMAXINFO, WM_NCCREATE (0 -> fail), WM_NCCALCSIZE,
  // WM_CREATE (-1 -> fail), then WM_SHOWWINDOW/WM_SIZE/WM_MOVE as the
  // window becomes visible with WS_VISIBLE. On failure the window is
  // destroyed (WM_NCDESTROY delivered) and nullptr returned.
  // WS_CHILD: `parent` is the parent and x/y are its client coordinates;
  // otherwise `parent` is the owner and x/y are screen coordinates. Every
  // top-level window loses activation (WM_NCACTIVATE 0, WM_ACTIVATE
  // WA_INACTIVE) when the user clicks outside it; `kind` (ignored for
  // WS_CHILD) decides whether it is a popup that takes the pointer while
  // shown, so that such a click reaches it even over another program's
  // window, or a managed window that leaves other programs usable. The
  // styles never make a popup.
  // WS_EX_LAYERED windows are shown with per-pixel alpha when the display
  // can (HasCompositor), otherwise opaque.
  virtual HWND CreateWindowEx(UINT exStyle, const char* className, std::u16string_view title, UINT style, int x, int y,
                              int cx, int cy, HWND parent, void* createParam,
                              WindowKind kind = WindowKind::Managed) = 0;
  // Destroys owned windows first, then: WM_DESTROY, child windows, then
  // WM_NCDESTROY as the last message. Activation moves to the owner.
  virtual bool DestroyWindow(HWND) = 0;
  virtual bool IsWindow(HWND) const = 0;  // any thread
  // The default handling of every message no procedure handles:
  // WM_CLOSE destroys, WM_NCLBUTTONDOWN with HTCAPTION starts moving the
  // window with the pointer, WM_SYSKEYDOWN of VK_F4 posts WM_CLOSE,
  // WM_NCHITTEST answers HTCLIENT, WM_NCACTIVATE answers 1, WM_NCCREATE
  // answers 1 (so a procedure passing it on still creates its window),
  // WM_PAINT validates, a child's WM_MOUSEWHEEL goes to its parent,
  // WM_SETTEXT stores the title (1), WM_GETTEXT and WM_GETTEXTLENGTH answer
  // from it, the rest 0.
  virtual LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) = 0;

  // --- per-window data ----------------------------------------------------
  virtual void SetUserData(HWND, void*) = 0;
  virtual void* GetUserData(HWND) const = 0;
  virtual bool SetProp(HWND, const char* name, void* value) = 0;
  virtual void* GetProp(HWND, const char* name) const = 0;
  virtual void* RemoveProp(HWND, const char* name) = 0;
  virtual UINT GetStyle(HWND) const = 0;
  virtual UINT GetExStyle(HWND) const = 0;
  virtual bool SetStyle(HWND, UINT style) = 0;
  virtual bool SetExStyle(HWND, UINT exStyle) = 0;
  // The window text goes through the window's own procedure, so a window
  // that keeps its text itself (an edit) gets it: SetWindowText sends
  // WM_SETTEXT (the text up to a first NUL) and answers whether the window
  // took it; GetWindowText asks with WM_GETTEXTLENGTH and WM_GETTEXT. On
  // another thread GetWindowText reads the stored title without sending.
  virtual bool SetWindowText(HWND, std::u16string_view) = 0;
  virtual std::u16string GetWindowText(HWND) = 0;
  virtual HWND GetParent(HWND) const = 0;  // parent of a child, else owner
  // The kind the window was created with (Managed for children and dead windows).
  virtual WindowKind GetWindowKind(HWND) const = 0;
  // Top-level windows of this process, topmost first.
  virtual std::vector<HWND> TopLevelWindows() const = 0;

  // --- geometry and state ---------------------------------------------
  // Returns whether the window was visible before. Sends WM_SHOWWINDOW,
  // WM_SIZE (SIZE_MINIMIZED/MAXIMIZED/RESTORED) and activation messages.
  // SW_MAXIMIZE fills the work area reported through WM_GETMINMAXINFO.
  virtual bool ShowWindow(HWND, int cmdShow) = 0;
  virtual bool IsWindowVisible(HWND) const = 0;  // own and parents' flags
  virtual bool IsIconic(HWND) const = 0;
  virtual bool IsZoomed(HWND) const = 0;
  // Sends WM_WINDOWPOSCHANGING (handlers may change the WindowPos),
  // WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE as the values change.
  virtual bool SetWindowPos(HWND, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) = 0;
  virtual bool MoveWindow(HWND, int x, int y, int cx, int cy, bool repaint) = 0;
  virtual bool GetWindowRect(HWND, WinRect*) const = 0;  // screen coordinates
  virtual bool GetClientRect(HWND, WinRect*) const = 0;  // (0, 0, width, height)
  virtual bool ClientToScreen(HWND, WinPoint*) const = 0;
  virtual bool ScreenToClient(HWND, WinPoint*) const = 0;
  // Work area (screen minus panels) of the monitor nearest to the window,
  // or of the primary monitor for nullptr. False when unknown.
  virtual bool GetWorkArea(HWND, WinRect*) const = 0;
  // Dots per inch of the screen (96 when unknown).
  virtual int ScreenDpi() const = 0;
  // Size of the whole screen in pixels.
  virtual void GetScreenSize(int* width, int* height) const = 0;
  // Whether layered windows can be shown with per-pixel alpha.
  virtual bool HasCompositor() const = 0;

  // --- activation, focus, enabling ------------------------------------
  // Disabled windows get no mouse or key input; a disabled child passes the
  // mouse to its parent. Sends WM_ENABLE. Returns whether the window was
  // disabled before (false also for a dead window).
  virtual bool EnableWindow(HWND, bool enable) = 0;
  virtual bool IsWindowEnabled(HWND) const = 0;
  // Activation sends WM_NCACTIVATE and WM_ACTIVATE to the old and new
  // active top-level window; focus sends WM_KILLFOCUS / WM_SETFOCUS.
  virtual HWND SetActiveWindow(HWND) = 0;
  virtual HWND GetActiveWindow() const = 0;
  // Raises, shows and activates, asking the window manager for it.
  virtual bool SetForegroundWindow(HWND) = 0;
  virtual HWND SetFocus(HWND) = 0;
  virtual HWND GetFocus() const = 0;

  // --- mouse ------------------------------------------------------------
  // While captured, all mouse messages go to the capture window (client
  // coordinates may be outside it). Sends WM_CAPTURECHANGED to the loser.
  virtual HWND SetCapture(HWND) = 0;
  virtual bool ReleaseCapture() = 0;
  virtual HWND GetCapture() const = 0;
  // The shape shown while the pointer is over the window.
  virtual void SetCursor(HWND, CursorShape) = 0;
  // TME_HOVER: one WM_MOUSEHOVER after the pointer rests hoverMs (within
  // 4 px each way) in the window; TME_LEAVE: one WM_MOUSELEAVE when it leaves the
  // client area. Each request is used up by its message, as classically.
  virtual bool TrackMouseEvent(HWND, UINT flags, UINT hoverMs) = 0;
  // Modifier and button state as of the message being processed: the high
  // bit (0x8000) is set while the key is down. Knows VK_SHIFT, VK_CONTROL,
  // VK_MENU, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON and every key that reached
  // this process's windows (so VK_F4 with VK_MENU can be tested).
  virtual std::int16_t GetKeyState(UINT virtualKey) const = 0;
  // The pointer now, in screen coordinates: the last position the display
  // reported, asked of the display anew where that report may be stale
  // (the pointer outside our windows with no grab of ours). Unlike a
  // message's position it does not wait for queued input. UI thread only;
  // false for a null argument or on another thread.
  virtual bool GetCursorPos(WinPoint*) = 0;

  // --- messages -----------------------------------------------------------
  // Any thread. False when the window does not exist. hwnd nullptr posts a
  // message to the loop itself (GetMessage returns it; dispatch ignores it).
  virtual bool PostMessage(HWND, UINT, WPARAM, LPARAM) = 0;
  // Any thread: the next GetMessage of the UI thread returns false with
  // WM_QUIT and this code once the messages posted before it are taken.
  virtual void PostQuitMessage(int exitCode) = 0;
  // UI thread only: calls the window procedure now (0 for dead windows).
  virtual LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) = 0;
  // Waits for the next message for any window of the UI thread. Order:
  // posted messages and input in arrival order, then WM_PAINT for windows
  // with an invalid area, then due WM_TIMER. False for WM_QUIT (its
  // wParam is the exit code).
  virtual bool GetMessage(Message*) = 0;
  // Same order without waiting; `remove` false leaves it queued.
  virtual bool PeekMessage(Message*, bool remove) = 0;
  // For WM_KEYDOWN/WM_SYSKEYDOWN of a key that produces text, queues
  // WM_CHAR with the UTF-16 unit(s) next.
  virtual bool TranslateMessage(const Message*) = 0;
  // Calls the procedure of msg->hwnd (WM_TIMER included).
  virtual LRESULT DispatchMessage(const Message*) = 0;

  // --- timers -------------------------------------------------------------
  // Window timers: WM_TIMER with wParam = id, every `ms` (at least 10).
  // Setting an existing id restarts it. Returns the id, 0 on failure; id 0
  // is a valid timer and returns 1, so that success never reads as 0.
  virtual UINT SetTimer(HWND, UINT id, UINT ms) = 0;
  virtual bool KillTimer(HWND, UINT id) = 0;
  // Milliseconds of the clock timers and messages run on (monotonic on X11,
  // the virtual clock headless), so pacing done with it follows the tests'
  // clock. Any thread.
  virtual std::uint32_t GetTickCount() const = 0;

  // --- painting -----------------------------------------------------------
  // Any thread. Adds the rectangle (nullptr: the whole client area) to the
  // window's invalid area and wakes the loop; false for dead windows.
  virtual bool InvalidateRect(HWND, const WinRect* rect, bool erase) = 0;
  virtual bool ValidateRect(HWND, const WinRect* rect) = 0;
  virtual bool GetUpdateRect(HWND, WinRect*) const = 0;
  // Sends WM_PAINT now when the window has an invalid area.
  virtual bool UpdateWindow(HWND) = 0;
  // Inside WM_PAINT: takes the invalid area (it is then valid). A WM_PAINT
  // handler that does not call it has its area validated on return, so an
  // unhandled paint is never repeated endlessly.
  virtual PaintInfo BeginPaint(HWND) = 0;
  virtual void EndPaint(HWND) = 0;
  // Copies pixels (client coordinates `dest`; the block's (0,0) lands at
  // dest.left/top) to the window. Layered windows keep the alpha.
  virtual bool PresentPixels(HWND, const PixelBlock&, const WinRect& dest) = 0;
  // Scale factor applied when presenting (1 for DPI-aware windows).
  virtual void SetPresentScale(HWND, int scale) = 0;

  // --- desktop ------------------------------------------------------------
  virtual bool SetWindowIcon(HWND, const std::vector<IconImage>&) = 0;
  // The tooltip: one small window per process showing `text` next to
  // `anchor` (screen coordinates); showing it again moves it.
  virtual void ShowTooltip(HWND owner, std::u16string_view text, const WinRect& anchor) = 0;
  virtual void HideTooltip() = 0;
  virtual bool IsTooltipShown() const = 0;
  // Marks the top-level window with a name other processes can find
  // (RaiseNamedWindow), for the single-instance hand-over.
  virtual bool PublishWindowName(HWND, const char* name) = 0;
  // Finds a window of any process published under `name` and raises and
  // activates it. False when there is none.
  virtual bool RaiseNamedWindow(const char* name) = 0;

  // Called once when the connection to the display is lost. The X library
  // cannot go on without it, so the process ends (status 0) right after the
  // handler returns: it should only do quick, final work.
  virtual void SetDisplayLostHandler(std::function<void()>) = 0;
};

}  // namespace Platform
