/*
 * Key state lives in a 256-bit set; codes 256 and above are never stored and read as up.
 */
#include "platform/window/KeyState.h"

namespace Platform {

void KeyState::Set(UINT virtualKey, bool down) {
  if (virtualKey < 256) down_[virtualKey] = down;
}

std::int16_t KeyState::Get(UINT virtualKey) const {
  return IsDown(virtualKey) ? static_cast<std::int16_t>(0x8000) : 0;
}

}  // namespace Platform
