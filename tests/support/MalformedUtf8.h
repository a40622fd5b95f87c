#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// Malformed UTF-8 of every class with the UTF-16 every reader must make of
// it: one U+FFFD per maximal subpart, never another character. The bytes are
// framed by ASCII letters and hold no markup, blank, line break or '=', so
// the same table can be placed in an XML attribute, a language file line or
// a database value.
struct MalformedUtf8Case {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

inline const std::vector<MalformedUtf8Case>& MalformedUtf8Cases() {
  static const std::vector<MalformedUtf8Case> cases = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"stray continuations each replaced", "a\x80\xBFz", u"a\uFFFD\uFFFDz"},
      {"C0 AF is not a slash", "a\xC0\xAFz", u"a\uFFFD\uFFFDz"},
      {"C1 lead", "a\xC1\xBFz", u"a\uFFFD\uFFFDz"},
      {"overlong three bytes", "a\xE0\x80\xAFz", u"a\uFFFD\uFFFD\uFFFDz"},
      {"overlong four bytes", "a\xF0\x80\x80\xAFz", u"a\uFFFD\uFFFD\uFFFD\uFFFDz"},
      {"encoded high surrogate", "a\xED\xA0\x80z", u"a\uFFFD\uFFFD\uFFFDz"},
      {"encoded low surrogate", "a\xED\xBF\xBFz", u"a\uFFFD\uFFFD\uFFFDz"},
      {"above U+10FFFF", "a\xF4\x90\x80\x80z", u"a\uFFFD\uFFFD\uFFFD\uFFFDz"},
      {"F5 lead", "a\xF5\x80\x80\x80z", u"a\uFFFD\uFFFD\uFFFD\uFFFDz"},
      {"FE and FF", "a\xFE\xFFz", u"a\uFFFD\uFFFDz"},
      {"truncated two bytes", "a\xC3z", u"a\uFFFDz"},
      {"truncated three bytes keep the next letter", "a\xE1\x80z", u"a\uFFFDz"},
      {"truncated four bytes are one replacement", "a\xF0\x9F\x98z", u"a\uFFFDz"},
      {"truncated before a valid sequence", "a\xF0\x9F\xE2\x82\xACz", u"a\uFFFD\u20ACz"},
      {"truncated at the end", "az\xE1\x80", u"az\uFFFD"},
      {"maximal subparts", "a\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
  };
  return cases;
}

}  // namespace TestSupport
