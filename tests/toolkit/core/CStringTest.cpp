/*
 * Checks the UTF-16 CString against tables of named cases: UTF-8 decoding and encoding,
 * printf-style Format, index clamping in slicing and Find, case mapping and comparison, trimming,
 * replacing, construction and concatenation. Each table row computes its actual value when the
 * array is built, and a loop compares it under SCOPED_TRACE so that a failure names its row.
 * Units, DecodeExact and Fmt turn every result into a std::u16string, so lengths and embedded NULs
 * are compared exactly rather than up to the first terminator. No test depends on another; each
 * builds its own strings.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "tests/support/CStringPrinter.h"
#include "tests/support/MalformedUtf8.h"
#include "toolkit/core/CString.h"

namespace Nuvex {
namespace {

// Builds the string from the view's pointer and length, so a NUL inside the text and the exact
// length both take part in the comparison.
std::u16string Units(const CString& s) {
  return std::u16string(s.View());
}

// Decodes from a heap block of exactly the input's size, so that a read past
// the end is caught by AddressSanitizer (a std::string has a terminator).
std::u16string DecodeExact(const std::string& bytes) {
  // An empty input still gets a one-byte block, but the view handed to FromUtf8 has length zero,
  // so none of that byte may be read.
  std::unique_ptr<char[]> block(new char[bytes.size() == 0 ? 1 : bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  // The view carries an explicit length and the block has no terminator after it, so the decoder
  // may stop only by counting bytes.
  return Units(CString::FromUtf8(std::string_view(block.get(), bytes.size())));
}

// ---------------------------------------------------------------------------
// UTF-8 -> UTF-16

struct DecodeCase {
  // Label shown by SCOPED_TRACE when the row fails.
  const char* name;
  std::string utf8;
  std::u16string expected;
};

// The embedded-NUL row shows decoding goes by length: the input is three bytes and so is the
// result.
TEST(CStringUtf8, DecodesValidInput) {
  const DecodeCase cases[] = {
      {"empty", "", u""},
      {"ascii", "key_name", u"key_name"},
      {"embedded NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes become a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeExact(c.utf8), c.expected);
  }
}

TEST(CStringUtf8, MalformedInputBecomesReplacementCharacters) {
  // The malformed cases and their expected output come from the shared test support table, so this
  // decoder is held to the same expectations as the other users of that table.
  for (const TestSupport::MalformedUtf8Case& c : TestSupport::MalformedUtf8Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeExact(c.bytes), c.expected);
  }
}

// An unpaired surrogate becomes one replacement character; in the reversed row each half is
// unpaired on its own, so two come out.
TEST(CStringUtf8, EncodesAndReplacesUnpairedSurrogates) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::string expected;
  } cases[] = {
      {"empty", u"", ""},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high at end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CString(c.utf16).ToUtf8(), c.expected);
  }
}

TEST(CStringUtf8, ValidTextRoundTrips) {
  const char* texts[] = {
      "Einstellungen über Gerät",       "Настройки устройства", "設定 デバイス",
      "emoji 🖱️ and 😀😀",  // astral, repeated
      "𐍈 gothic, \xF4\x8F\xBF\xBF max",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CString::FromUtf8(text).ToUtf8(), text);
  }
  // One character beyond the basic plane takes two code units, so three characters give four
  // units.
  EXPECT_EQ(Units(CString::FromUtf8("a😀b")), (std::u16string{u'a', 0xD83D, 0xDE00, u'b'}));
}

// ---------------------------------------------------------------------------
// Format

template <typename... Args>
std::u16string Fmt(const char16_t* pattern, const Args&... args) {
  // A fresh string for each call, so no row sees text left over from another.
  CString s;
  s.Format(pattern, args...);
  return Units(s);
}

struct FormatCase {
  const char* name;
  std::u16string actual;
  std::u16string expected;
};

// Rows run from plain patterns to malformed ones; for example in "%5.2f %d" the unknown float
// conversion is copied as text and does not use up the 5, which the following %d then prints,
// giving "%5.2f 5". Missing arguments drop the whole field, width included: "%d-%s-%5d|" gives
// "--|".
TEST(CStringFormat, Patterns) {
  const FormatCase cases[] = {
      // Patterns the program uses.
      {"dpi key", Fmt(u"dpi_group%d_value", 12), u"dpi_group12_value"},
      {"ratio", Fmt(u"%d/%d", 3, 10), u"3/10"},
      {"version line", Fmt(u"%s: v%s", u"Zorvane", CString(u"1.2.0")), u"Zorvane: v1.2.0"},
      {"device path", Fmt(u"%s\\device\\%s.xml", std::u16string(u"C:\\data"), u"M100"), u"C:\\data\\device\\M100.xml"},
      {"two digits", Fmt(u"%02d", 5), u"05"},
      {"two digits, wider value", Fmt(u"%02d", 123), u"123"},
      {"left aligned", Fmt(u"%-5s|", u"ab"), u"ab   |"},
      {"percent", Fmt(u"%%"), u"%"},
      {"percent after text", Fmt(u"100%% of %d", 7), u"100% of 7"},
      // Integers.
      {"i", Fmt(u"%i", -7), u"-7"},
      {"zero pad keeps the sign first", Fmt(u"%05d", -42), u"-0042"},
      {"right aligned", Fmt(u"%5d|", 42), u"   42|"},
      {"left wins over zero", Fmt(u"%-05d|", 42), u"42   |"},
      {"plus", Fmt(u"%+d %+d", 5, -5), u"+5 -5"},
      {"space", Fmt(u"% d", 5), u" 5"},
      {"precision is minimum digits", Fmt(u"%.3d|%5.3d", 7, -7), u"007| -007"},
      {"long long", Fmt(u"%d", 12345678901LL), u"12345678901"},
      {"LLONG_MIN", Fmt(u"%d", LLONG_MIN), u"-9223372036854775808"},
      {"LLONG_MAX", Fmt(u"%d", LLONG_MAX), u"9223372036854775807"},
      {"INT_MIN", Fmt(u"%d", INT_MIN), u"-2147483648"},
      {"hex", Fmt(u"%x %X %04x", 255, 255, 10), u"ff FF 000a"},
      {"hex of negative int is 32-bit", Fmt(u"%x", -1), u"ffffffff"},
      {"hex of INT_MIN", Fmt(u"%X", INT_MIN), u"80000000"},
      {"hex of negative beyond int is 64-bit", Fmt(u"%x", static_cast<long long>(INT_MIN) - 1), u"ffffffff7fffffff"},
      {"unsigned of negative int", Fmt(u"%u", -1), u"4294967295"},
      {"unsigned of negative long long", Fmt(u"%u", -4294967296LL), u"18446744069414584320"},
      {"unsigned max", Fmt(u"%u", 4294967295u), u"4294967295"},
      {"unsigned long above LLONG_MAX", Fmt(u"%u %x", ULONG_MAX, ULONG_MAX), u"18446744073709551615 ffffffffffffffff"},
      {"unsigned long with %d stays positive", Fmt(u"%d", ULONG_MAX), u"18446744073709551615"},
      {"length modifiers ignored", Fmt(u"%ld %lld %I64d %hu %zu", 1L, 2LL, 3LL, 4, std::size_t{5}), u"1 2 3 4 5"},
      // Characters.
      {"char", Fmt(u"%c%c", 'A', u'\u00E9'), u"A\u00E9"},
      {"char from int", Fmt(u"%c", 0x20AC), u"\u20AC"},
      {"supplementary char is a pair", Fmt(u"%c", 0x1F600), u"\U0001F600"},
      {"negative char", Fmt(u"%c", -1), u"\uFFFD"},
      {"char above U+10FFFF", Fmt(u"%c", 0x110000), u"\uFFFD"},
      {"char width", Fmt(u"%3c|%-3c|", 'x', 'y'), u"  x|y  |"},
      // Text.
      {"right aligned text", Fmt(u"%5s|", u"ab"), u"   ab|"},
      {"precision cuts text", Fmt(u"%.2s", u"abcdef"), u"ab"},
      {"precision and width", Fmt(u"%4.2s|", u"abcdef"), u"  ab|"},
      {"precision keeps pairs whole", Fmt(u"%.1s|%.2s", u"\U0001F600x", u"\U0001F600x"), u"|\U0001F600"},
      {"non-ASCII pattern", Fmt(u"Gr\u00F6\u00DFe: %d \u20AC", 3), u"Gr\u00F6\u00DFe: 3 \u20AC"},
      {"empty text argument", Fmt(u"[%s]", u""), u"[]"},
      {"null text argument", Fmt(u"[%s]", static_cast<const char16_t*>(nullptr)), u"[]"},
      {"text keeps NUL", Fmt(u"%s|", std::u16string_view(u"a\0b", 3)), std::u16string(u"a\0b|", 4)},
      // Mismatched arguments.
      {"integer to %s", Fmt(u"%s|%4s|", 42, -7), u"42|  -7|"},
      {"text to %d", Fmt(u"%d|%x|%c", u"abc", u"def", u"gh"), u"abc|def|gh"},
      {"missing arguments print nothing", Fmt(u"%d-%s-%5d|"), u"--|"},
      {"partly missing", Fmt(u"%d,%d", 1), u"1,"},
      {"extra arguments ignored", Fmt(u"%d", 1, 2, u"x"), u"1"},
      // Malformed patterns.
      {"unknown conversion copied", Fmt(u"%q %d", 5), u"%q 5"},
      {"float copied, argument kept for the next", Fmt(u"%5.2f %d", 5), u"%5.2f 5"},
      {"trailing percent", Fmt(u"50%"), u"50%"},
      {"pattern ends in a conversion", Fmt(u"abc%-5", 1), u"abc%-5"},
      {"empty pattern", Fmt(u""), u""},
      {"null pattern", Fmt(static_cast<const char16_t*>(nullptr), 1), u""},
  };
  // The actual values were already formatted when the array was built; this loop only compares.
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(CStringFormat, HugeWidthAndPrecisionAreCapped) {
  // Width is capped at 1024 units: one digit padded to that field gives exactly 1024.
  EXPECT_EQ(Fmt(u"%99999999999999999999d", 1).size(), 1024u);
  // The 1024-unit field plus the literal "|" after it makes 1025.
  EXPECT_EQ(Fmt(u"%-2000s|", u"x").size(), 1025u);
  // For integers precision is a minimum digit count and is capped the same way, giving 1024
  // zero-padded digits.
  EXPECT_EQ(Fmt(u"%.99999999999999999999d", 1).size(), 1024u);
  // For text precision only cuts and never pads, so a huge value leaves all three units.
  EXPECT_EQ(Fmt(u"%.99999999999999999999s", u"abc"), u"abc");
}

TEST(CStringFormat, ReplacesTheTextAndMayReadItself) {
  CString s(u"old text");
  s.Format(u"%d", 5);
  EXPECT_EQ(s, u"5");

  s = u"ab";
  // Both arguments are the string being replaced, so the old text must still be readable while the
  // new one is built.
  s.Format(u"%s-%s", s, s);
  EXPECT_EQ(s, u"ab-ab");

  // The pattern itself is this string's text.
  s = u"<%d>";
  // The pattern points into this string's own buffer, which Format then overwrites with its
  // result.
  s.Format(s.GetString(), 9);
  EXPECT_EQ(s, u"<9>");

  s.Format(u"");
  EXPECT_TRUE(s.IsEmpty());
}

// ---------------------------------------------------------------------------
// Clamping of indexes

struct SliceCase {
  const char* name;
  // Built when the row is built, from the shared "abcdef".
  CString actual;
  const char16_t* expected;
};

// Negative starts are raised to 0 before the count applies: Mid(-1, 2) reads units 0 and 1, giving
// "ab". Counts running past the end are cut there, and INT_MAX counts must not overflow when added
// to the start.
TEST(CStringSlice, MidLeftRightClamp) {
  const CString s(u"abcdef");
  const SliceCase cases[] = {
      {"Mid(2)", s.Mid(2), u"cdef"},
      {"Mid(-1) reads from 0", s.Mid(-1), u"abcdef"},
      {"Mid(6) at the end", s.Mid(6), u""},
      {"Mid(7) past the end", s.Mid(7), u""},
      {"Mid(1, 2)", s.Mid(1, 2), u"bc"},
      {"Mid(-1, 2) first below 0", s.Mid(-1, 2), u"ab"},
      {"Mid(2, -1) negative count", s.Mid(2, -1), u""},
      {"Mid(4, 100) count clamped", s.Mid(4, 100), u"ef"},
      {"Mid(1, INT_MAX) no overflow", s.Mid(1, INT_MAX), u"bcdef"},
      {"Mid(INT_MIN, INT_MAX)", s.Mid(INT_MIN, INT_MAX), u"abcdef"},
      {"Mid(INT_MAX, 1)", s.Mid(INT_MAX, 1), u""},
      {"Left(3)", s.Left(3), u"abc"},
      {"Left(0)", s.Left(0), u""},
      {"Left(-1)", s.Left(-1), u""},
      {"Left(99)", s.Left(99), u"abcdef"},
      {"Right(2)", s.Right(2), u"ef"},
      {"Right(-1)", s.Right(-1), u""},
      {"Right(99)", s.Right(99), u"abcdef"},
      {"Mid of empty", CString().Mid(0, 3), u""},
      {"Right of empty", CString().Right(3), u""},
  };
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

// An empty search text is found at the clamped start itself: at 3 it returns 3, at 6 (the length)
// it returns 6, below 0 it returns 0, and only a start past the length, such as 7, fails with -1.
TEST(CStringSlice, FindClamps) {
  const CString s(u"abcabc");
  struct {
    const char* name;
    int actual;
    int expected;
  } const cases[] = {
      {"char", s.Find(u'c'), 2},
      {"char from start", s.Find(u'c', 3), 5},
      {"char from below 0", s.Find(u'a', -5), 0},
      {"char from the end", s.Find(u'a', 6), -1},
      {"char from past the end", s.Find(u'a', 100), -1},
      {"absent char", s.Find(u'z'), -1},
      {"text", s.Find(u"ca"), 2},
      {"text from start", s.Find(u"bc", 2), 4},
      {"text from below 0", s.Find(u"ab", INT_MIN), 0},
      {"text past the end", s.Find(u"bc", 7), -1},
      {"text longer than the rest", s.Find(u"abcd", 3), -1},
      {"empty text returns start", s.Find(u"", 3), 3},
      {"empty text at the end", s.Find(u"", 6), 6},
      {"empty text past the end", s.Find(u"", 7), -1},
      {"empty text below 0", s.Find(u"", -2), 0},
      {"in empty string", CString().Find(u'a'), -1},
      {"empty in empty string", CString().Find(u""), 0},
      {"reverse", s.ReverseFind(u'a'), 3},
      {"reverse absent", s.ReverseFind(u'z'), -1},
      {"reverse in empty string", CString().ReverseFind(u'a'), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

// Out-of-range reads return 0 and out-of-range writes change nothing, even on an empty string.
TEST(CStringSlice, GetAtAndSetAtIgnoreOutside) {
  CString s(u"ab");
  EXPECT_EQ(s.GetAt(1), u'b');
  EXPECT_EQ(s[-1], 0);
  EXPECT_EQ(s[2], 0);
  EXPECT_EQ(CString().GetAt(0), 0);
  s.SetAt(-1, u'x');
  s.SetAt(2, u'x');
  s.SetAt(0, u'A');
  EXPECT_EQ(s, u"Ab");
  CString empty;
  empty.SetAt(0, u'x');
  EXPECT_TRUE(empty.IsEmpty());
}

// ---------------------------------------------------------------------------
// Case

struct CasePair {
  // Label shown by SCOPED_TRACE when the row fails.
  const char* name;
  const char16_t* lower;
  const char16_t* upper;
};

// Each row must map both ways and also compare equal with case ignored, so the upper and lower
// mappings cannot disagree.
TEST(CStringCase, UpperAndLowerAreInverse) {
  const CasePair pairs[] = {
      {"ASCII", u"hello, world_09 @[`{", u"HELLO, WORLD_09 @[`{"},
      {"Latin-1", u"\u00E0\u00E9\u00EE\u00F5\u00F6\u00F8\u00FD\u00FE",
       u"\u00C0\u00C9\u00CE\u00D5\u00D6\u00D8\u00DD\u00DE"},
      {"y diaeresis", u"\u00FF", u"\u0178"},
      {"Greek", u"\u03B1\u03B2\u03B3\u03C0\u03C3\u03C9", u"\u0391\u0392\u0393\u03A0\u03A3\u03A9"},
      {"Cyrillic", u"\u043F\u0440\u0438\u0432\u0435\u0442 \u0430\u044F",
       u"\u041F\u0420\u0418\u0412\u0415\u0422 \u0410\u042F"},
      {"Cyrillic extensions", u"\u0450\u0451\u0452\u045F", u"\u0400\u0401\u0402\u040F"},
  };
  for (const CasePair& p : pairs) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(CString(p.lower).MakeUpper(), p.upper);
    EXPECT_EQ(CString(p.upper).MakeLower(), p.lower);
    EXPECT_EQ(CString(p.lower).CompareNoCase(p.upper), 0);
  }
}

// Final sigma is one-way: it uppercases to capital sigma but stays as it is when lowercased. In
// the neighbours row only the middle character changes, and only when lowercased.
TEST(CStringCase, CharactersWithoutASimplePartnerStay) {
  const struct {
    const char* name;
    const char16_t* text;
    const char16_t* upper;
    const char16_t* lower;
  } cases[] = {
      {"final sigma uppercases to sigma", u"\u03C2", u"\u03A3", u"\u03C2"},
      {"division and multiplication signs", u"\u00F7\u00D7", u"\u00F7\u00D7", u"\u00F7\u00D7"},
      {"sharp s and micro sign", u"\u00DF\u00B5", u"\u00DF\u00B5", u"\u00DF\u00B5"},
      {"unassigned Greek capital", u"\u03A2", u"\u03A2", u"\u03A2"},
      {"Greek with tonos", u"\u03AC", u"\u03AC", u"\u03AC"},
      {"CJK and emoji", u"\u65E5\U0001F600", u"\u65E5\U0001F600", u"\u65E5\U0001F600"},
      {"neighbours of the ranges", u"\u00BF\u042F\u0460", u"\u00BF\u042F\u0460", u"\u00BF\u044F\u0460"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CString(c.text).MakeUpper(), c.upper);
    EXPECT_EQ(CString(c.text).MakeLower(), c.lower);
  }
}

TEST(CStringCase, Compare) {
  const struct {
    const char* name;
    int actual;
    int expected;
  } cases[] = {
      {"equal", CString(u"abc").Compare(u"abc"), 0},
      {"ordinal: capitals first", CString(u"B").Compare(u"a"), -1},
      {"prefix is smaller", CString(u"ab").Compare(u"abc"), -1},
      {"empty", CString().Compare(u""), 0},
      {"code units unsigned", CString(u"\uFFFD").Compare(u"\U0001F600"), 1},
      {"no case: equal", CString(u"Hello").CompareNoCase(u"hELLO"), 0},
      {"no case: letters before case", CString(u"a").CompareNoCase(u"B"), -1},
      {"no case: longer is greater", CString(u"ABC").CompareNoCase(u"ab"), 1},
      {"no case: Cyrillic", CString(u"\u0401\u0416").CompareNoCase(u"\u0451\u0436"), 0},
      {"no case: sharp s is not ss", CString(u"stra\u00DFe").CompareNoCase(u"STRASSE"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the sign of Compare is checked, not its size.
    EXPECT_EQ(c.actual < 0 ? -1 : (c.actual > 0 ? 1 : 0), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Trim and Replace

TEST(CStringEdit, TrimRemovesAsciiWhiteSpaceOnly) {
  // Row label, the text, then the expected results of Trim, TrimLeft and TrimRight in that order.
  const struct {
    const char* name;
    const char16_t* text;
    const char16_t* both;
    const char16_t* left;
    const char16_t* right;
  } cases[] = {
      {"all ASCII blanks", u" \t\n\v\f\rab c\r\n ", u"ab c", u"ab c\r\n ", u" \t\n\v\f\rab c"},
      {"nothing to trim", u"abc", u"abc", u"abc", u"abc"},
      {"blanks only", u" \t ", u"", u"", u""},
      {"empty", u"", u"", u"", u""},
      {"NBSP and ideographic space stay", u"\u00A0x\u3000", u"\u00A0x\u3000", u"\u00A0x\u3000", u"\u00A0x\u3000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CString(c.text).Trim(), c.both);
    EXPECT_EQ(CString(c.text).TrimLeft(), c.left);
    EXPECT_EQ(CString(c.text).TrimRight(), c.right);
  }
}

// Replacement scans left to right without overlap: in "aaa" the first "aa" is replaced and the
// lone "a" left after it cannot match, giving "ba" and a count of 1.
TEST(CStringEdit, Replace) {
  const struct {
    const char* name;
    const char16_t* text;
    const char16_t* from;
    const char16_t* to;
    const char16_t* expected;
    // The number of replacements Replace is expected to return.
    int count;
  } cases[] = {
      {"grow", u"xax", u"x", u"xyz", u"xyzaxyz", 2},
      {"shrink to nothing", u"abcabc", u"abc", u"", u"", 2},
      {"remove", u"a--b--c", u"--", u"", u"abc", 2},
      {"non-overlapping, left to right", u"aaa", u"aa", u"b", u"ba", 1},
      {"absent", u"abc", u"x", u"y", u"abc", 0},
      {"empty from does nothing", u"abc", u"", u"y", u"abc", 0},
      {"same from and to", u"abab", u"ab", u"ab", u"abab", 2},
      {"in empty string", u"", u"a", u"b", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count);
    EXPECT_EQ(s, c.expected);
  }

  CString path(u"a\\b\\c");
  EXPECT_EQ(path.Replace(u'\\', u'/'), 2);
  EXPECT_EQ(path, u"a/b/c");
  EXPECT_EQ(path.Replace(u'x', u'y'), 0);

  // Arguments that are views of the text being changed.
  CString self(u"abc");
  // The search text is the whole string and the replacement is a view into the same buffer, so
  // both must be read before the text changes; one match leaves "bc".
  EXPECT_EQ(self.Replace(self.View(), self.View().substr(1)), 1);
  EXPECT_EQ(self, u"bc");
}

// ---------------------------------------------------------------------------
// Construction and concatenation

TEST(CStringBuild, ConstructorsClampTheirArguments) {
  // Null pointers, negative lengths and negative repeat counts all yield an empty string instead
  // of failing.
  EXPECT_TRUE(CString(static_cast<const char16_t*>(nullptr)).IsEmpty());
  EXPECT_TRUE(CString(static_cast<const char16_t*>(nullptr), 5).IsEmpty());
  EXPECT_TRUE(CString(u"abc", -1).IsEmpty());
  EXPECT_EQ(CString(u"a\0bc", 3).GetLength(), 3);  // a length includes NULs
  EXPECT_EQ(CString(u'x', 3), u"xxx");
  EXPECT_TRUE(CString(u'x', -3).IsEmpty());
  // Even an empty string hands out a readable buffer holding just the terminator.
  ASSERT_NE(CString().GetString(), nullptr);
  EXPECT_EQ(CString().GetString()[0], 0);
  // An empty string compares equal to a null pointer.
  EXPECT_TRUE(CString() == nullptr);
}

TEST(CStringBuild, Concatenation) {
  CString a(u"ab");
  EXPECT_EQ(a + CString(u"cd"), u"abcd");
  EXPECT_EQ(a + u"cd", u"abcd");
  EXPECT_EQ(u"cd" + a, u"cdab");
  EXPECT_EQ(a + u'!', u"ab!");
  EXPECT_EQ(CString() + u'!', u"!");
  // A null operand on either side adds nothing.
  EXPECT_EQ(a + static_cast<const char16_t*>(nullptr), u"ab");
  EXPECT_EQ(static_cast<const char16_t*>(nullptr) + a, u"ab");

  CString s;
  s += u'x';
  s += CString(u"yz");
  s += std::u16string_view(u"!");
  s += static_cast<const char16_t*>(nullptr);
  EXPECT_EQ(s, u"xyz!");
  // Appending a string to itself must read the old text before growing it: four units become
  // eight.
  s += s;
  EXPECT_EQ(s, u"xyz!xyz!");
  // Appending a view of its own text: the first two units are read before the buffer can move.
  s += s.View().substr(0, 2);
  EXPECT_EQ(s, u"xyz!xyz!xy");
}

}  // namespace
}  // namespace Nuvex
