#pragma once

// Which keys and mouse buttons are down, as of the input message the UI
// thread took last: raw input changes it only when the loop takes that
// input, so a handler sees the keys as they were when its message happened.

#include <bitset>
#include <cstdint>

#include "platform/window/WinTypes.h"

namespace Platform {

class KeyState {
 public:
  void Set(UINT virtualKey, bool down);
  bool IsDown(UINT virtualKey) const { return virtualKey < 256 && down_[virtualKey]; }
  // The classic form: high bit set while down.
  std::int16_t Get(UINT virtualKey) const;
  void Clear() { down_.reset(); }

 private:
  std::bitset<256> down_;
};

}  // namespace Platform
