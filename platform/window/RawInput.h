#pragma once

// Input as a display reports it, before it becomes window messages. Raw
// input waits in the message queue in arrival order and is turned into
// messages only when the loop takes it, so routing sees the capture, focus
// and window positions that the messages before it have left.

#include <cstdint>
#include <string>

#include "platform/window/WinTypes.h"

namespace Platform {

struct RawInput {
  enum class Kind { Move, Button, Wheel, Key };
  Kind kind = Kind::Move;
  WinPoint screen;       // pointer position (every kind)
  HWND under = nullptr;  // window the display found under the pointer; nullptr: none of ours
  bool hitTest = false;  // `under` unknown: find it from the window rectangles
  int button = 0;        // 0 left, 1 right, 2 middle
  bool down = false;     // button or key pressed (false: released)
  int wheelDelta = 0;
  UINT virtualKey = 0;
  bool extendedKey = false;
  std::u16string text;  // what a key types, for WM_CHAR
  std::uint32_t time = 0;
};

}  // namespace Platform
