#pragma once

// UTF-16 (the window text of the classic protocol) to and from UTF-8 (X11
// properties, pango). Unpaired surrogates become U+FFFD.

#include <string>
#include <string_view>

namespace Platform {

class Utf16Text {
 public:
  static std::string ToUtf8(std::u16string_view text);
  static std::u16string FromUtf8(std::string_view text);
  static void Append(std::u16string& out, char32_t codePoint);
};

}  // namespace Platform
