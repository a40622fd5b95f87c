#pragma once

// Test controls of the headless display. Input is injected here and travels
// the same path as X11 input: hit testing against window rectangles,
// capture, disabled windows, double-click detection (class style
// CS_DBLCLKS, 500 ms, 4 px each way), hover and leave tracking, modifier state,
// activation on click. Timers and hover run on a virtual clock that only
// moves when a test advances it; when the loop would wait with nothing to
// do, GetMessage jumps the clock to the next timer deadline, so modal loops
// driven by timers run without real waiting.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/WinTypes.h"

namespace Platform {

class HeadlessDisplay {
 public:
  virtual ~HeadlessDisplay() = default;

  // Pointer in screen coordinates; the window under it (topmost visible,
  // or the capture window) gets the message in its client coordinates.
  virtual void MoveMouse(int screenX, int screenY) = 0;
  // button: 0 left, 1 right, 2 middle.
  virtual void PressButton(int button) = 0;
  virtual void ReleaseButton(int button) = 0;
  virtual void Click(int screenX, int screenY, int button = 0) = 0;
  // One notch is WHEEL_DELTA; negative turns towards the user.
  virtual void Wheel(int delta) = 0;
  // Key with the focus window as target. `text` is what the key types (for
  // WM_CHAR after TranslateMessage), empty for none. VK_SHIFT, VK_CONTROL
  // and VK_MENU change the modifier state as they go down and up.
  virtual void KeyDown(UINT virtualKey, std::u16string text = {}) = 0;
  virtual void KeyUp(UINT virtualKey) = 0;
  // The desktop asks the window to close (title bar, taskbar, Alt+F4 of the
  // window manager): the window gets WM_CLOSE.
  virtual void CloseFromDesktop(HWND) = 0;
  // Another application takes the activation (our windows lose it).
  virtual void ActivateOtherApplication() = 0;

  virtual void AdvanceClock(std::uint32_t ms) = 0;
  virtual std::uint32_t Now() const = 0;
  virtual void SetWorkArea(const WinRect&) = 0;
  virtual void SetCompositor(bool present) = 0;

  // What the window shows: the last pixels presented, premultiplied ARGB32,
  // client size (0 where nothing was presented yet).
  virtual std::uint32_t PixelAt(HWND, int x, int y) const = 0;
  virtual std::vector<std::uint32_t> Pixels(HWND, int* width, int* height) const = 0;
  // Whether the window is being moved by the pointer (caption drag).
  virtual bool IsMoving(HWND) const = 0;
  // The shape last set for the window and the tooltip text shown, if any.
  virtual int CursorOf(HWND) const = 0;
  virtual std::u16string TooltipText() const = 0;
};

}  // namespace Platform
