#pragma once

// Forward declarations and the window-protocol types every toolkit header
// uses. The toolkit speaks the platform window layer's classic types
// (handles, message numbers, packed parameters); booleans crossing the API are
// ints (0/1) like the rest of that protocol.
//
// Exported headers name platform types only through the declarations below,
// so a program builds against the installed headers alone. The aliases and
// numbers repeat the window layer's; a toolkit source checks that they agree.

#include <cstdint>

namespace Platform {
struct WindowTag;
struct Message;
struct CreateStruct;
struct WindowPos;
struct MinMaxInfo;
class WindowSystem;
class PeriodicTimer;
class HeadlessDisplay;
enum class CursorShape : int;
}  // namespace Platform

namespace Nuvex {

using HWND = Platform::WindowTag*;  // opaque; nullptr is "no window"
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using MSG = Platform::Message;
using BOOL = int;
// A window-system colour, 0x00BBGGRR.
using COLORREF = std::uint32_t;

// The ShowWindow command "show and activate".
inline constexpr int SW_SHOW = 5;
// The first message number free for a program's own messages.
inline constexpr UINT WM_USER = 0x0400;

// The drawing target handed to controls. Opaque here: what lies behind it
// belongs to the painter, and nothing of the drawing library reaches a header
// the program includes.
class MDC;
using HDC = MDC*;

class MObject;
class MControl;
class MControlFont;
class MPanel;
class PaintManager;
class MWindow;
class MHostWindow;
class MDialog;
class MPopupWnd;

struct CPoint;
struct CRect;

// Notification codes a control sends to its parent with OnBaseMessage.
enum ControlEvent : UINT {
  Press = 1,
  Click = 2,
  ItemRightClick = 5,
  CheckByKey = 7,
  PositionChanged = 8,
  SubItemClick = 9,
  TextChanged = 26,
  ColorChanged = 27,
  ValueChanged = 28,
  EditEnd = 29,
  EditBegin = 30,
  InnerRelease = 31,
  Repeat = 32,
};

// Posted to a dialog to end it: wParam is the result ShowModal returns.
inline constexpr UINT WM_USER_CLOSE_WINDOW = 1090;

}  // namespace Nuvex
