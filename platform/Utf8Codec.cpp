#include "platform/Utf8Codec.h"

#include <cstdint>
#include <cstring>

namespace Platform {

namespace {

// Marks a malformed sequence; no code point is this large.
constexpr char32_t kMalformed = 0xFFFFFFFF;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Skips a run of ASCII eight bytes at a time: the common case of keys,
// numbers and most language texts.
inline const unsigned char* SkipAsciiBlocks(const unsigned char* p, const unsigned char* end) {
  while (end - p >= 8) {
    std::uint64_t block;
    std::memcpy(&block, p, 8);
    if (block & 0x8080808080808080ull) break;
    p += 8;
  }
  return p;
}

// Reads the sequence whose lead byte *p is not ASCII and moves p past it.
// On a malformed sequence p ends after its maximal subpart: the lead byte
// and every continuation byte that was still acceptable in its place. The
// ranges of the second byte after E0, ED, F0 and F4 are what exclude
// overlong forms, surrogates and values above U+10FFFF.
inline char32_t ReadSequence(const unsigned char*& p, const unsigned char* end) {
  const unsigned lead = *p++;
  int need;
  char32_t code;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // below U+0800: overlong
    if (lead == 0xED) high = 0x9F;  // U+D800..U+DFFF: surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // below U+10000: overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // A continuation byte, C0/C1 (only overlong forms) or F5..FF.
    return kMalformed;
  }
  for (; need > 0; --need) {
    // The offending byte is not consumed: it starts the next sequence.
    if (p == end || *p < low || *p > high) return kMalformed;
    code = (code << 6) | (*p++ & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return code;
}

}  // namespace

void Utf8Codec::Decode(std::string_view utf8, std::u16string& out) {
  // Never more units than bytes: a 4-byte sequence gives two units, every
  // other sequence or maximal subpart one.
  out.resize(utf8.size());
  char16_t* dst = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    // Runs of ASCII, eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t block;
      std::memcpy(&block, p, 8);
      if (block & 0x8080808080808080ull) break;
      for (int i = 0; i < 8; ++i) dst[i] = p[i];
      dst += 8;
      p += 8;
    }
    if (p == end) break;
    if (*p < 0x80) {
      *dst++ = *p++;
      continue;
    }
    char32_t code = ReadSequence(p, end);
    if (code == kMalformed) {
      *dst++ = kReplacement;
    } else if (code >= 0x10000) {
      code -= 0x10000;
      *dst++ = static_cast<char16_t>(0xD800 + (code >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      *dst++ = static_cast<char16_t>(code);
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::u16string Utf8Codec::Decode(std::string_view utf8) {
  std::u16string out;
  Decode(utf8, out);
  return out;
}

std::string Utf8Codec::Encode(std::u16string_view utf16) {
  std::string out;
  // At most three bytes per unit: a pair gives four bytes for two units.
  out.resize(utf16.size() * 3);
  char* dst = out.data();
  const std::size_t n = utf16.size();
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = utf16[i];
    if (c < 0x80) {
      *dst++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *dst++ = static_cast<char>(0xC0 | (c >> 6));
      *dst++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (IsHighSurrogate(static_cast<char16_t>(c)) && i + 1 < n && IsLowSurrogate(utf16[i + 1])) {
      const char32_t code = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
      ++i;
      *dst++ = static_cast<char>(0xF0 | (code >> 18));
      *dst++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *dst++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *dst++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;  // unpaired surrogate
      *dst++ = static_cast<char>(0xE0 | (c >> 12));
      *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *dst++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

bool Utf8Codec::IsValid(std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    p = SkipAsciiBlocks(p, end);
    if (p == end) break;
    if (*p < 0x80) {
      ++p;
    } else if (ReadSequence(p, end) == kMalformed) {
      return false;
    }
  }
  return true;
}

void Utf8Codec::AppendCodePoint(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    out += surrogate ? kReplacement : static_cast<char16_t>(codePoint);
  } else if (codePoint <= 0x10FFFF) {
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
  } else {
    out += kReplacement;
  }
}

}  // namespace Platform
