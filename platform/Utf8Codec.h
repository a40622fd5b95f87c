#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The program's one conversion between UTF-8 (files, the database, X11,
// pango) and UTF-16 (every text in memory). Neither direction fails:
// anything that is not well-formed becomes U+FFFD.
//
// Decoding follows the "maximal subpart" rule: a lead byte followed by the
// longest run of bytes that could still continue it to a valid sequence is
// replaced by ONE U+FFFD, and the byte that broke the run starts the next
// sequence. So
//   E1 80 41     -> FFFD 'A'            (truncated, the 'A' survives)
//   E1 80 <end>  -> FFFD
//   C0 AF        -> FFFD FFFD           (C0 and C1 never lead: overlong)
//   E0 80 80     -> FFFD FFFD FFFD      (overlong: E0 needs A0..BF next)
//   ED A0 80     -> FFFD FFFD FFFD      (a surrogate: ED needs 80..9F next)
//   F4 90 80 80  -> FFFD x 4            (above U+10FFFF)
//   80           -> FFFD                (stray continuation byte)
// A malformed byte can therefore never turn into another character, and the
// result has at most as many UTF-16 units as the input has bytes.
class Utf8Codec {
 public:
  static constexpr char16_t kReplacement = 0xFFFD;

  // Replaces `out` with the decoded text (its storage is reused).
  static void Decode(std::string_view utf8, std::u16string& out);
  static std::u16string Decode(std::string_view utf8);

  // An unpaired surrogate encodes as U+FFFD (EF BF BD).
  static std::string Encode(std::u16string_view utf16);

  // True when every byte belongs to a well-formed sequence, that is when
  // Decode would replace nothing. The empty text is valid.
  static bool IsValid(std::string_view utf8);

  // Appends one code point as one or two UTF-16 units; a surrogate code point
  // or a value above U+10FFFF appends U+FFFD.
  static void AppendCodePoint(std::u16string& out, char32_t codePoint);
};

}  // namespace Platform
