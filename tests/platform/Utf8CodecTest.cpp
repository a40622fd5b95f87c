/*
 * Tests the UTF-8 codec: decoding to UTF-16, the validity check, encoding from UTF-16 and
 * appending single code points. Malformed bytes must decode to one U+FFFD per maximal subpart and
 * be reported invalid. Well-formed text must decode exactly and be reported valid. Encoding
 * replaces unpaired surrogates. A seeded random test ties validity to round-tripping, and an
 * exhaustive test encodes every scalar value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/Utf8Codec.h"
#include "tests/support/MalformedUtf8.h"

namespace Platform {
namespace {

// Decodes from a heap block of exactly the input's size, so that a read past
// the end is caught by AddressSanitizer (a std::string has a terminator).
std::u16string DecodeExact(const std::string& bytes) {
  // For empty input the view below still has length zero, so the one allocated byte is never read.
  std::unique_ptr<char[]> block(new char[bytes.empty() ? 1 : bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return Utf8Codec::Decode(std::string_view(block.get(), bytes.size()));
}

// Works like DecodeExact, but asks IsValid, so the validity scan is also checked for reads past
// the end.
bool IsValidExact(const std::string& bytes) {
  std::unique_ptr<char[]> block(new char[bytes.empty() ? 1 : bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return Utf8Codec::IsValid(std::string_view(block.get(), bytes.size()));
}

TEST(Utf8Codec, MalformedInputBecomesOneReplacementPerMaximalSubpart) {
  for (const TestSupport::MalformedUtf8Case& c : TestSupport::MalformedUtf8Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeExact(c.bytes), c.expected);
    EXPECT_FALSE(IsValidExact(c.bytes));
  }
  // The same classes without framing letters, where the input ends inside
  // the sequence or right after it.
  const struct {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } bare[] = {
      {"lone continuation", "\x80", u"\uFFFD"},
      {"C0 AF alone", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"truncated three bytes alone", "\xE1\x80", u"\uFFFD"},
      {"truncated then ASCII", "\xE1\x80\x41", u"\uFFFDA"},
      {"lead alone", "\xF4", u"\uFFFD"},
      {"surrogate alone", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"invalid byte right after an ASCII block", "abcdefgh\xFFijklmnop\xC3\xA9", u"abcdefgh\uFFFDijklmnop\u00E9"},
      {"invalid byte inside an ASCII block",
       "abc\xFF"
       "defghijkl",
       u"abc\uFFFDdefghijkl"},
  };
  // The expected counts follow the maximal subpart rule: C0 can never start a sequence, so C0 AF
  // gives two replacements; E1 80 is a valid but cut-off prefix, so it gives one; ED may only be
  // followed by 80..9F, so in ED A0 80 each byte stands alone and gives three.
  for (const auto& c : bare) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeExact(c.bytes), c.expected);
    EXPECT_FALSE(IsValidExact(c.bytes));
  }
}

// The cases sit on each side of every length boundary and of the surrogate range D800..DFFF, which
// must never be produced from three-byte forms.
TEST(Utf8Codec, WellFormedInputDecodesAndIsValid) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"empty", "", u""},
      {"ascii longer than a block", "dpi_group3_value", u"dpi_group3_value"},
      {"embedded NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two-byte edges", "\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
      {"three-byte edges", "\xE0\xA0\x80\xEF\xBF\xBF", u"\u0800\uFFFF"},
      {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"first after the surrogates", "\xEE\x80\x80", u"\uE000"},
      {"first four-byte form is a pair", "\xF0\x90\x80\x80", u"\U00010000"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"a replacement character is text like any other", "\xEF\xBF\xBD", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeExact(c.bytes), c.expected);
    EXPECT_TRUE(IsValidExact(c.bytes));
  }
}

// The overload with an output parameter clears it before writing, rather than appending.
TEST(Utf8Codec, DecodeReplacesTheOutputsContent) {
  std::u16string out = u"left over from before";
  Utf8Codec::Decode("new", out);
  EXPECT_EQ(out, u"new");
  Utf8Codec::Decode("", out);
  EXPECT_TRUE(out.empty());
}

// An unpaired surrogate becomes EF BF BD, the encoded U+FFFD. In "two highs then a low", the first
// high is unpaired because a high follows it, and the second high pairs with the low.
TEST(Utf8Codec, EncodesAndReplacesUnpairedSurrogates) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::string expected;
  } cases[] = {
      {"empty", u"", ""},
      {"NUL kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"two-byte edges", u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
      {"three-byte edges", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"lone low",
       u"\xDE00"
       "b",
       "\xEF\xBF\xBD"
       "b"},
      {"high before a non-surrogate",
       u"\xD83D"
       "x",
       "\xEF\xBF\xBD"
       "x"},
      {"two highs then a low", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8Codec::Encode(c.utf16), c.expected);
  }
}

// Values above FFFF come out as a surrogate pair, and surrogates or values above 10FFFF become
// U+FFFD.
TEST(Utf8Codec, AppendsCodePointsAndReplacesTheImpossibleOnes) {
  const struct {
    char32_t code;
    std::u16string expected;
  } cases[] = {
      {U'A', u"A"},
      {0xE9, u"\u00E9"},
      {0xFFFF, u"\uFFFF"},
      {0x1F600, u"\U0001F600"},
      {0x10FFFF, u"\U0010FFFF"},
      {0xD800, u"\uFFFD"},
      {0xDFFF, u"\uFFFD"},
      {0x110000, u"\uFFFD"},
      {0xFFFFFFFF, u"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned long>(c.code));
    // The ">" prefix shows that AppendCodePoint adds to the string rather than replacing it.
    std::u16string out = u">";
    Utf8Codec::AppendCodePoint(out, c.code);
    EXPECT_EQ(out, u">" + c.expected);
  }
}

TEST(Utf8Codec, ValidityAgreesWithDecodingOnRandomBytes) {
  // Biased towards lead and continuation bytes, where the codec has to
  // decide. Bytes are valid exactly when they survive a round trip, decoding
  // stays in bounds and a second round trip changes nothing.
  std::mt19937 random(12345);
  const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                       0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
  int valid = 0;
  for (int round = 0; round < 5000; ++round) {
    // Lengths are 0 to 23 bytes, and a length of zero is one source of well-formed input.
    std::string bytes(random() % 24, '\0');
    for (char& b : bytes) {
      b = static_cast<char>(random() % 2 ? interesting[random() % sizeof(interesting)] : random() % 256);
    }
    const std::u16string decoded = DecodeExact(bytes);
    // Each UTF-16 unit costs at least one input byte: ASCII gives 1 unit for 1 byte, four-byte
    // forms give 2 units for 4, and each U+FFFD stands for one or more bytes.
    ASSERT_LE(decoded.size(), bytes.size());
    const std::string encoded = Utf8Codec::Encode(decoded);
    ASSERT_EQ(IsValidExact(bytes), encoded == bytes) << "round " << round;
    // The encoded decode is always well formed, because U+FFFD is ordinary text, so decoding it
    // again must give back the same units.
    ASSERT_TRUE(IsValidExact(encoded)) << "round " << round;
    ASSERT_EQ(DecodeExact(encoded), decoded) << "round " << round;
    valid += encoded == bytes;
  }
  EXPECT_GT(valid, 0) << "the input should include some well-formed text";
}

TEST(Utf8Codec, EveryScalarValueRoundTrips) {
  std::u16string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are skipped, since AppendCodePoint would turn each one into U+FFFD.
    if (c < 0xD800 || c > 0xDFFF) Utf8Codec::AppendCodePoint(all, c);
  }
  const std::string utf8 = Utf8Codec::Encode(all);
  // 128 one-byte, 1920 two-byte, 61440 three-byte (no surrogates) and 2^20
  // four-byte forms.
  EXPECT_EQ(utf8.size(), 128u + 1920u * 2 + 61440u * 3 + 1048576u * 4);
  EXPECT_TRUE(Utf8Codec::IsValid(utf8));
  // The comparison sits inside EXPECT_TRUE so that a failure does not print both multi-megabyte
  // strings.
  EXPECT_TRUE(Utf8Codec::Decode(utf8) == all);
}

}  // namespace
}  // namespace Platform
