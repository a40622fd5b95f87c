#pragma once

// Turns raw input into mouse and key messages when the loop takes it.
//
//   input          target                              message
//   pointer move   capture window, else the window     WM_MOUSEMOVE (client coordinates,
//                  under the pointer                   signed 16-bit, MK_ flags)
//   button press   same; the press first activates     WM_xBUTTONDOWN, or WM_xBUTTONDBLCLK
//                  the top-level window it lands on    (CS_DBLCLKS, 500 ms, 4 px, same window
//                                                      and button)
//   button release same                                WM_xBUTTONUP
//   wheel          same                                WM_MOUSEWHEEL (delta in the high word of
//                                                      wParam, screen coordinates in lParam)
//   key            focus window, else active window    WM_KEYDOWN/UP; WM_SYSKEYDOWN/UP while Alt
//                                                      is down (lParam: count 1, transition bits)
//
// A target that is disabled, or has a disabled parent, gets nothing. Leaving
// a window's client area sends the WM_MOUSELEAVE that TrackMouseEvent asked
// for; resting in it sends WM_MOUSEHOVER after the hover time. While the
// window is being moved by the pointer (caption drag), moves move it and the
// release only ends the move.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/window/ClickTracker.h"
#include "platform/window/KeyState.h"
#include "platform/window/RawInput.h"
#include "platform/window/WinTypes.h"

namespace Platform {

class WindowCore;

class InputRouter {
 public:
  static constexpr UINT kDefaultHoverMs = 400;
  static constexpr int kHoverDistance = 4;

  explicit InputRouter(WindowCore& core) : core_(core) {}

  // Appends the messages `input` makes (possibly none) to `out`.
  void Process(const RawInput& input, std::deque<Message>& out);

  bool Track(HWND, UINT flags, UINT hoverMs, std::deque<Message>& out);
  std::optional<std::uint32_t> HoverDeadline() const;
  bool TakeHover(std::uint32_t now, bool remove, Message* out);

  // Starts a caption drag with the left button held; false when it is not.
  bool BeginMove(HWND topLevel, WinPoint screen);
  // The window manager took a move over: it keeps the button release.
  void MoveHandedOver();
  bool IsMoving(HWND hwnd) const { return hwnd && moving_ == hwnd; }
  void Forget(HWND);

  const KeyState& Keys() const { return keys_; }
  WinPoint Pointer() const { return pointer_; }
  // The text typed by the key-down `message`, when it is the last one taken.
  std::u16string TextOf(const Message& message) const;

 private:
  void MouseMove(const RawInput&, std::deque<Message>& out);
  void Button(const RawInput&, std::deque<Message>& out);
  void Wheel(const RawInput&, std::deque<Message>& out);
  void Key(const RawInput&, std::deque<Message>& out);
  HWND Under(const RawInput&) const;
  // Capture window, else `under`; nullptr when it takes no input.
  HWND Target(HWND under) const;
  void PointerAt(HWND under, WinPoint screen, std::uint32_t time, std::deque<Message>& out);
  WPARAM MouseKeys() const;
  Message MouseMessage(HWND, UINT message, WPARAM wParam, std::uint32_t time) const;

  WindowCore& core_;
  KeyState keys_;
  ClickTracker clicks_;
  WinPoint pointer_;
  HWND underPointer_ = nullptr;  // our window whose client area holds the pointer

  HWND hoverWindow_ = nullptr;
  WinPoint hoverAnchor_;
  std::uint32_t hoverStart_ = 0;

  HWND moving_ = nullptr;
  WinPoint moveGrab_;
  WinPoint moveOrigin_;

  Message lastKey_;
  std::u16string lastKeyText_;
};

}  // namespace Platform
