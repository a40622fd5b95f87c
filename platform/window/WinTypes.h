#pragma once

// The window layer speaks the classic desktop window protocol: handles,
// numbered messages with two parameters, and the same numbers, flags and
// parameter packing that the toolkit's windows were designed around. Keeping
// the numbers lets toolkit code and tests read exactly like the behaviour
// they implement.

#include <cstdint>

namespace Platform {

struct WindowTag;
using HWND = WindowTag*;  // opaque; nullptr is "no window"
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct WinPoint {
  int x = 0;
  int y = 0;
};

// right and bottom are exclusive.
struct WinRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Message {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::uint32_t time = 0;  // tick count when the message was queued
  WinPoint pt;             // pointer position in screen coordinates then
};

using WindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// How the display shows a top-level window, fixed when it is created (child
// windows are always Managed). Only popups take the pointer from other
// programs, and only while they are shown.
enum class WindowKind : int {
  // An ordinary window: the window manager places, stacks and focuses it
  // (transient for its owner); it never grabs the pointer or the keyboard.
  Managed = 0,
  // Override-redirect, holding the pointer grab while shown so that a press
  // anywhere else ends it (menus, drop-downs). One that never activates
  // (WS_EX_NOACTIVATE, the bubble) has nothing to end and takes no grab.
  Popup = 1,
  // A popup that also takes the keyboard focus while shown and gives it back
  // when hidden, for one that holds an edit.
  FocusPopup = 2,
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CreateStruct {
  void* createParams = nullptr;
  HWND parent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  UINT style = 0;
  const char16_t* name = nullptr;
  const char* className = nullptr;
  UINT exStyle = 0;
};

// lParam of WM_GETMINMAXINFO.
struct MinMaxInfo {
  WinPoint reserved;
  WinPoint maxSize;
  WinPoint maxPosition;
  WinPoint minTrackSize;
  WinPoint maxTrackSize;
};

// lParam of WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED.
struct WindowPos {
  HWND hwnd = nullptr;
  HWND insertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;  // lParam: NUL-terminated UTF-16 text
// wParam: room in UTF-16 units including the NUL, lParam: the buffer;
// answers the units copied without the NUL.
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
// wParam: the toolkit's font record (a const Nuvex::MFont*), lParam: redraw.
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_USER = 0x0400;

// Window styles.
inline constexpr UINT WS_POPUP = 0x80000000u;
inline constexpr UINT WS_CHILD = 0x40000000u;
inline constexpr UINT WS_MINIMIZE = 0x20000000u;
inline constexpr UINT WS_VISIBLE = 0x10000000u;
inline constexpr UINT WS_DISABLED = 0x08000000u;
inline constexpr UINT WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr UINT WS_CLIPCHILDREN = 0x02000000u;
inline constexpr UINT WS_MAXIMIZE = 0x01000000u;
inline constexpr UINT WS_CAPTION = 0x00C00000u;
inline constexpr UINT WS_SYSMENU = 0x00080000u;
inline constexpr UINT WS_THICKFRAME = 0x00040000u;
inline constexpr UINT WS_MINIMIZEBOX = 0x00020000u;
inline constexpr UINT WS_MAXIMIZEBOX = 0x00010000u;
inline constexpr UINT WS_EX_TOPMOST = 0x00000008u;
inline constexpr UINT WS_EX_TOOLWINDOW = 0x00000080u;
inline constexpr UINT WS_EX_APPWINDOW = 0x00040000u;
inline constexpr UINT WS_EX_LAYERED = 0x00080000u;
inline constexpr UINT WS_EX_NOACTIVATE = 0x08000000u;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// WM_SIZE wParam.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// WM_ACTIVATE wParam (low word).
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// Hit-test codes.
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;

// Key message lParam bits (the repeat count is the low word).
inline constexpr LPARAM KF_EXTENDED_BIT = LPARAM{1} << 24;
inline constexpr LPARAM KF_ALTDOWN_BIT = LPARAM{1} << 29;  // context code: Alt held
inline constexpr LPARAM KF_REPEAT_BIT = LPARAM{1} << 30;   // the key was down before
inline constexpr LPARAM KF_UP_BIT = LPARAM{1} << 31;       // transition: released

// Mouse key state in the wParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// TrackMouseEvent flags; the hover time used when none is given.
inline constexpr UINT TME_HOVER = 0x0001;
inline constexpr UINT TME_LEAVE = 0x0002;
inline constexpr UINT TME_CANCEL = 0x80000000u;
inline constexpr UINT HOVER_DEFAULT = 0xFFFFFFFFu;

inline constexpr int WHEEL_DELTA = 120;

// Virtual-key codes the window layer itself gives meaning to.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F4 = 0x73;

// Parameter packing.
constexpr LPARAM MakeLParam(int low, int high) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                                        ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16)));
}
constexpr WPARAM MakeWParam(int low, int high) {
  return static_cast<WPARAM>(static_cast<std::uint32_t>(MakeLParam(low, high)));
}
constexpr int LowWord(std::uintptr_t v) {
  return static_cast<int>(v & 0xFFFFu);
}
constexpr int HighWord(std::uintptr_t v) {
  return static_cast<int>((v >> 16) & 0xFFFFu);
}
// Coordinates in mouse messages are signed 16-bit values.
constexpr int SignedLowWord(std::uintptr_t v) {
  return static_cast<std::int16_t>(v & 0xFFFFu);
}
constexpr int SignedHighWord(std::uintptr_t v) {
  return static_cast<std::int16_t>((v >> 16) & 0xFFFFu);
}

}  // namespace Platform
