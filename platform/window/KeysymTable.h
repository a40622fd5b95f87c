#pragma once

// X keysyms to the classic virtual-key codes, shared by the window system's
// key messages and by raw input. Letters and digits map to their upper-case
// ASCII codes; keys on the right of a pair and the navigation block report
// the extended-key flag, as the classic keyboard driver does.

#include <cstdint>

namespace Platform {

class KeysymTable {
 public:
  struct Key {
    unsigned virtualKey = 0;  // 0: no virtual key
    bool extended = false;
  };

  static Key Lookup(unsigned long keysym);
  // The character a keysym types, for keysyms without locale text (the
  // Latin-1 block and the Unicode keysym range); 0 when none.
  static char32_t Character(unsigned long keysym);
};

}  // namespace Platform
