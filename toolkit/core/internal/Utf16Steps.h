#pragma once

// Internal to libNuvex: stepping through UTF-16 text the way the text entry
// hands it to pango, a character at a time, a lone surrogate read as
// U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace Nuvex {

inline bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The character at `index` and how many units it takes (1 or 2).
inline char32_t CharacterAt(std::u16string_view text, std::size_t index, std::size_t* units) {
  char16_t c = text[index];
  if (IsHighSurrogate(c) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
    *units = 2;
    return 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[index + 1]} - 0xDC00);
  }
  *units = 1;
  return IsHighSurrogate(c) || IsLowSurrogate(c) ? char32_t{0xFFFD} : char32_t{c};
}

inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace Nuvex
